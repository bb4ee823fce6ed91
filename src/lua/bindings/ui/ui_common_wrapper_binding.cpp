// UICommonWrapper: activation with its events, single transform coordinates, colour and alpha,
// returns to the object pool, sounds and the escape switch of the pages. The event type is
// passed as its number.
#include "engine/core/gameobject.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/framework/ui_common_wrapper.h"

namespace qv {

namespace {

// Script calls go through the table in `reg`, mostly straight to the bound member; two members
// also have a form without arguments, which needs an adapter. A member pointer carries no default
// arguments, so binding ReleaseGamePoolObject alone would demand its full argument list. Here the
// call is made in C++, where the default is filled in.
void ReleaseOwn(UICommonWrapper& self) { self.ReleaseGamePoolObject(); }
// The same short form for PauseMusic: scripts that pass nothing get the default of the C++
// declaration, so changing that default changes what they do.
void PauseOn(UICommonWrapper& self) { self.PauseMusic(); }

}  // namespace

void Lua_UICommonWrapper::reg(lua_State* L) {
  using W = UICommonWrapper;
  // The quoted names are what scripts look up, so renaming a C++ member must leave them as they
  // are. Where two functions share one name, the adapter is the candidate without arguments and
  // the member pointer is the one with the full list.
  engine::LuaClass<W>(L, "UICommonWrapper")
      .Base<engine::Behaviour>()
      .Method<&W::SetActive>("SetActive")
      .Method<&W::SetActiveInverse>("SetActiveInverse")
      .Method<&W::SetChildActive>("SetChildActive")
      .Method<&W::SetLocalPositionX>("SetLocalPositionX")
      .Method<&W::SetLocalPositionY>("SetLocalPositionY")
      .Method<&W::SetPositionX>("SetPositionX")
      .Method<&W::SetPositionY>("SetPositionY")
      .Method<&W::SetPositionZ>("SetPositionZ")
      .Method<&W::SetLocalScaleX>("SetLocalScaleX")
      .Method<&W::SetLocalScaleY>("SetLocalScaleY")
      .Method<&W::SetRotationX>("SetRotationX")
      .Method<&W::SetRotationY>("SetRotationY")
      .Method<&W::SetRotationZ>("SetRotationZ")
      .Method<&W::SetLocalRotationX>("SetLocalRotationX")
      .Method<&W::SetLocalRotationY>("SetLocalRotationY")
      .Method<&W::SetLocalRotationZ>("SetLocalRotationZ")
      .Method<&W::SetEulerAnglesX>("SetEulerAnglesX")
      .Method<&W::SetEulerAnglesY>("SetEulerAnglesY")
      .Method<&W::SetEulerAnglesZ>("SetEulerAnglesZ")
      .Method<&W::SetLocalEulerAnglesX>("SetLocalEulerAnglesX")
      .Method<&W::SetLocalEulerAnglesY>("SetLocalEulerAnglesY")
      .Method<&W::SetLocalEulerAnglesZ>("SetLocalEulerAnglesZ")
      .Method<&W::SetAlpha>("SetAlpha")
      .Method<&W::SetColor>("SetColor")
      .Method<&ReleaseOwn, &W::ReleaseGamePoolObject>("ReleaseGamePoolObject")
      .Method<&W::ReleasePoolObject>("ReleasePoolObject")
      .Method<&W::FireUIEvent>("FireUIEvent")
      .Method<&W::PlaySound>("PlaySound")
      .Method<&PauseOn, &W::PauseMusic>("PauseMusic")
      .Method<&W::SetEscapeEnable>("SetEscapeEnable");
}

}  // namespace qv

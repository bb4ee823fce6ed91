// The text size fitter (its text, read and written, and the two components it works with) and
// the touch feedback (the instance, its configuration and what it works with).
#include "engine/luart/lua_class.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/widgets/ui_screen_click.h"
#include "ui/widgets/ui_text_size_fitter.h"

namespace qv {

void Lua_QuorvanUI_UITextSizeFitter::reg(lua_State* L) {
  using QuorvanUI::UITextSizeFitter;
  engine::LuaClass<UITextSizeFitter>(L, "QuorvanUI.UITextSizeFitter")
      .Base<engine::Behaviour>()
      .Property<&UITextSizeFitter::text, &UITextSizeFitter::set_text>("text")
      .Property<&UITextSizeFitter::uiText>("uiText")
      .Property<&UITextSizeFitter::sizeFitter>("sizeFitter");
}

void Lua_UIScreenClick::reg(lua_State* L) {
  engine::LuaClass<UIScreenClick>(L, "UIScreenClick")
      .Base<engine::Behaviour>()
      .Static<&UIScreenClick::Init>("Init")
      .StaticProperty<&UIScreenClick::INSTANCE>("INSTANCE")
      .Field<&UIScreenClick::spinePath>("spinePath")
      .Field<&UIScreenClick::animationName>("animationName")
      .Property<&UIScreenClick::parent>("parent")
      .Property<&UIScreenClick::spineHelper>("spineHelper");
}

}  // namespace qv

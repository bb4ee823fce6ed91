// UIMultiScroll: its two scroll views and the outer drag behaviour (as the behaviour it is),
// the outer view settable, and the three drag handlers.
#include "engine/luart/lua_class.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/widgets/ui_multi_scroll.h"

namespace qv {

namespace {

engine::Behaviour* TargetDrag(UIMultiScroll& self) { return self.targetDrag(); }

}  // namespace

void Lua_UIMultiScroll::reg(lua_State* L) {
  engine::LuaClass<UIMultiScroll>(L, "UIMultiScroll")
      .Base<engine::Behaviour>()
      .Method<&UIMultiScroll::OnBeginDrag>("OnBeginDrag")
      .Method<&UIMultiScroll::OnDrag>("OnDrag")
      .Method<&UIMultiScroll::OnEndDrag>("OnEndDrag")
      .Property<&UIMultiScroll::scrollRect>("scrollRect")
      .Property<&UIMultiScroll::targetScrollRect, &UIMultiScroll::set_targetScrollRect>("targetScrollRect")
      .Property<&TargetDrag>("targetDrag");
}

}  // namespace qv

// ActionSelector: selects its ways by index or name; the hook onStartSelect hears the
// ActionSelectOp of ways that wait or may be cancelled (nil for the others). Scripts read the
// way list as the names of its ways, in list order (the ways themselves are designer data).
// ActionSelectOp adds the name of the way to play to UIActionOp's Wait, Pulse and Cancel.
#include <memory>
#include <string>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/framework/action_selector.h"

namespace qv {

namespace {

using SelectOpPtr = std::shared_ptr<ActionSelectOp>;

void SelectIndex(ActionSelector& self, int index) { self.Select(index); }
void SelectName(ActionSelector& self, const std::string& name) { self.Select(name); }
int DefaultIndex(ActionSelector& self) { return self.defauActionltIndex; }
void SetDefaultIndex(ActionSelector& self, int index) { self.defauActionltIndex = index; }
std::string DefaultName(ActionSelector& self) { return self.defaultActionName(); }
void SetDefaultName(ActionSelector& self, const std::string& name) { self.set_defaultActionName(name); }
lua_values::LuaArray<std::string> Ways(ActionSelector& self) {
  lua_values::LuaArray<std::string> names;
  for (const ActionWay& way : self.wayList()._actionWays) names.items.push_back(way.name);
  return names;
}
SelectOpPtr NewSelectOp() { return std::make_shared<ActionSelectOp>(); }

}  // namespace

void Lua_ActionSelector::reg(lua_State* L) {
  engine::LuaClass<ActionSelector>(L, "ActionSelector")
      .Base<engine::Behaviour>()
      .Method<&SelectIndex, &SelectName>("Select")
      .Method<&ActionSelector::SelectDefault>("SelectDefault")
      .Method<&ActionSelector::IsWayNeedWaitOrCancel>("IsWayNeedWaitOrCancel")
      .Property<nullptr, &LuaCallbackSetter<&ActionSelector::onStartSelect>>("onStartSelect")
      .Property<&DefaultIndex, &SetDefaultIndex>("defauActionltIndex")
      .Property<&DefaultName, &SetDefaultName>("defaultActionName")
      .Property<&Ways>("wayList");
}

void Lua_ActionSelectOp::reg(lua_State* L) {
  engine::LuaClass<SelectOpPtr>(L, "ActionSelectOp")
      .Base<std::shared_ptr<UIActionOp>>()
      .Constructor<&NewSelectOp>()
      .Field<&ActionSelectOp::selectName>("selectName");
}

}  // namespace qv

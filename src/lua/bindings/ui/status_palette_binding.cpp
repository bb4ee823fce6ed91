// UIStatusControl and Palette: scripts set named statuses and pick named colours. An unknown
// status or colour, and a pick without a palette, fail as script errors.
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/luart/lua_class.h"
#include "engine/luart/script_error.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/ui_status_control.h"

namespace qv {

namespace {

std::optional<std::string> Status(UIStatusControl& self) { return self.status(); }
void SetStatus(UIStatusControl& self, std::string name) { self.set_status(name); }
// A status as scripts hold it: its control and its name (statuses are no engine objects).
struct StatusRef {
  engine::Ref<UIStatusControl> control;
  std::string name;
  UIStatusControl::Status& status() const {
    if (!control) throw engine::LuaScriptError("attempt to use the status of a destroyed control");
    return control->GetStatus(name);
  }
};

StatusRef GetStatus(UIStatusControl& self, std::string name) {
  self.GetStatus(name);  // an unknown name fails here
  return {&self, name};
}
std::string StatusName(StatusRef& self) { return self.name; }
int EventCount(StatusRef& self) { return self.status().eventCount(); }

Palette* NewPalette() { return engine::NewAsset<Palette>(); }
Palette* Instance() { return &Palette::Instance(); }
lua_values::LuaArray<std::string> ColorKeys() { return {Palette::colorKeys()}; }
lua_values::LuaArray<std::string> StatusNames(UIStatusControl& self) { return {self.GetAllStatusNames()}; }

}  // namespace

void Lua_UIStatusControl::reg(lua_State* L) {
  engine::LuaClass<UIStatusControl>(L, "UIStatusControl")
      .Base<engine::Behaviour>()
      .Method<&GetStatus>("GetStatus")
      .Method<&StatusNames>("GetAllStatusNames")
      .Method<&UIStatusControl::OnBeforeSerialize>("OnBeforeSerialize")
      .Method<&UIStatusControl::OnAfterDeserialize>("OnAfterDeserialize")
      .Property<&Status, &SetStatus>("status");
}

void Lua_UIStatusControl_Status::reg(lua_State* L) {
  engine::LuaClass<StatusRef>(L, "UIStatusControl.Status")
      .Property<&StatusName>("name")
      .Property<&EventCount>("eventCount");
}

void Lua_Palette::reg(lua_State* L) {
  engine::LuaClass<Palette>(L, "Palette")
      .Constructor<&NewPalette>()
      .Static<&Palette::Pick>("Pick")
      .Static<&Palette::PickHex>("PickHex")
      .Method<&Palette::get_Item>("get_Item")
      .Method<&Palette::set_Item>("set_Item")
      .Method<&Palette::OnBeforeSerialize>("OnBeforeSerialize")
      .Method<&Palette::OnAfterDeserialize>("OnAfterDeserialize")
      .StaticProperty<&Instance>("Instance")
      .StaticProperty<&ColorKeys>("colorKeys");
}

}  // namespace qv

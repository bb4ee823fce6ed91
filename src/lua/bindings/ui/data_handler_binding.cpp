// QuorvanUI.UIDataHandler: scripts attach integers, texts and a keyed bag of any values to a UI
// object. Whole numbers are kept as integers, other numbers as numbers; tables, functions and
// objects are kept by reference and come back as themselves.
#include <optional>
#include <string>

#include "engine/luart/lua_class.h"
#include "engine/luart/lua_stack.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/widgets/ui_data_handler.h"

namespace qv {

namespace {

using QuorvanUI::UIDataHandler;

// A script value of the bag, read as the kind it has.
struct BagValue {
  // The kind is the variant's active alternative, so an alternative added to Value also needs a
  // branch in Read and an overload in the visitor that Push uses.
  UIDataHandler::Value value;
};

}  // namespace

}  // namespace qv

namespace engine {

template <>
struct LuaType<qv::BagValue> {
  // Accepts nil and a missing argument as well, so this check cannot tell two overloads apart;
  // Read settles the kind afterwards.
  static bool Is(lua_State*, int) { return true; }
  static qv::BagValue Read(lua_State* L, int i) {
    // Switches on the actual type and not on lua_isnumber, which also accepts numeric strings: the
    // text "12" stays a text.
    switch (lua_type(L, i)) {
      case LUA_TNUMBER:
        // Tests the stored subtype, not the value: 3 is kept as int64_t, 3.0 as double.
        if (lua_isinteger(L, i)) return {lua_tointeger(L, i)};
        return {lua_tonumber(L, i)};
      case LUA_TBOOLEAN:
        // The comparison turns Lua's int result into a real bool, so the bool alternative is
        // chosen and true does not come back as 1.
        return {lua_toboolean(L, i) != 0};
      case LUA_TSTRING:
        return {LuaType<std::string>::Read(L, i)};
      default:
        // Nil lands here too and is wrapped as a reference, just like a table.
        return {LuaRef::At(L, i)};
    }
  }
  static int Push(lua_State* L, const qv::BagValue& v) {
    struct Visitor {
      lua_State* L;
      int operator()(int64_t x) const { return LuaType<int64_t>::Push(L, x); }
      int operator()(double x) const { return LuaType<double>::Push(L, x); }
      int operator()(bool x) const { return LuaType<bool>::Push(L, x); }
      int operator()(const std::string& x) const { return LuaType<std::string>::Push(L, x); }
      int operator()(const LuaRef& x) const { return LuaType<LuaRef>::Push(L, x); }
    };
    // The active alternative picks the overload, so a value leaves as the kind Read gave it; the
    // result of that type's own Push is passed on.
    return std::visit(Visitor{L}, v.value);
  }
};

template <>
struct LuaDocType<qv::BagValue> : LuaDocType<LuaRef> {};

}  // namespace engine

namespace qv {

namespace {

void AddUIData(UIDataHandler& self, std::string key, BagValue value) { self.AddUIData(key, std::move(value.value)); }
// Ends in the same host call as AddUIData, so the two script names behave alike.
void SetUIData(UIDataHandler& self, std::string key, BagValue value) { self.AddUIData(key, std::move(value.value)); }
std::optional<BagValue> GetUIData(UIDataHandler& self, std::string key) {
  std::optional<UIDataHandler::Value> value = self.GetUIData(key);
  // Tests the optional, not the value inside: a stored false or 0 still comes back as itself, and
  // a key without a value gives an empty result.
  if (!value) return std::nullopt;
  return BagValue{std::move(*value)};
}
int GetUIIntData(UIDataHandler& self, std::string key) { return self.GetUIIntData(key); }
std::string GetUIStrData(UIDataHandler& self, std::string key) { return self.GetUIStrData(key); }
void ClearUIData(UIDataHandler& self, std::string key) { self.ClearUIData(key); }

}  // namespace

void Lua_QuorvanUI_UIDataHandler::reg(lua_State* L) {
  engine::LuaClass<UIDataHandler>(L, "QuorvanUI.UIDataHandler")
      .Base<engine::Behaviour>()
      .Method<&AddUIData>("AddUIData")
      .Method<&SetUIData>("SetUIData")
      .Method<&GetUIData>("GetUIData")
      .Method<&GetUIIntData>("GetUIIntData")
      .Method<&GetUIStrData>("GetUIStrData")
      .Method<&ClearUIData>("ClearUIData")
      .Property<&UIDataHandler::UIIntData, &UIDataHandler::set_UIIntData>("UIIntData")
      .Property<&UIDataHandler::UIIntData1, &UIDataHandler::set_UIIntData1>("UIIntData1")
      .Property<&UIDataHandler::UIStringData, &UIDataHandler::set_UIStringData>("UIStringData")
      .Property<&UIDataHandler::UIStringData1, &UIDataHandler::set_UIStringData1>("UIStringData1");
}

}  // namespace qv

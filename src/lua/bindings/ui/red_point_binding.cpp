// RedPointManager and RedPointItem: scripts declare notification keys with their check functions,
// bind dot objects to them and ask for checks. Parent and filter tables are read as the text form
// of their items 1 to n.
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/widgets/red_point_manager.h"

namespace qv {

namespace {

// Lua's own text form of a number: integers as digits, other numbers with 14 significant digits.
std::string NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.14g", value);
  return text;
}

// Items 1, 2, ... of the table, up to the first gap, as texts; items that have no text form
// (tables, functions) give the empty text.
std::vector<std::string> TextForms(const engine::LuaTable& table) {
  std::map<int64_t, std::string> items;
  for (auto& [index, text] : table.Pairs<int64_t, std::string>()) items.emplace(index, std::move(text));
  for (const auto& [index, value] : table.Pairs<int64_t, int64_t>()) items.emplace(index, std::to_string(value));
  for (const auto& [index, value] : table.Pairs<int64_t, double>()) items.emplace(index, NumberText(value));
  for (const auto& [index, value] : table.Pairs<int64_t, bool>()) items.emplace(index, value ? "true" : "false");
  for (const auto& [index, value] : table.Pairs<int64_t, engine::LuaRef>()) items.emplace(index, std::string());
  std::vector<std::string> out;
  for (int64_t i = 1; items.contains(i); ++i) out.push_back(std::move(items[i]));
  return out;
}

void BindKey(std::string key, RedPointManager::CheckActiveFunc activeFunc, std::optional<engine::LuaTable> parents,
             std::optional<engine::LuaTable> filters) {
  std::optional<std::vector<std::string>> parentKeys, filterKeys;
  if (parents && parents->valid()) parentKeys = TextForms(*parents);
  if (filters && filters->valid()) filterKeys = TextForms(*filters);
  RedPointManager::BindKey(key, std::move(activeFunc), parentKeys ? &*parentKeys : nullptr,
                           filterKeys ? &*filterKeys : nullptr);
}
void BindItem(engine::GameObject* object, std::string key) { RedPointManager::BindPointItem(object, key); }
void BindItemForced(engine::GameObject* object, std::string key, bool forceBind) {
  RedPointManager::BindPointItem(object, key, forceBind);
}
void UnbindItem(RedPointItem* item) { RedPointManager::UnbindPointItem(item); }
void UnbindObject(engine::GameObject* object) { RedPointManager::UnbindPointItem(object); }
void Check(std::string key, std::string filter, engine::LuaRef checkData, bool needCheckActive) {
  RedPointManager::Check(key, filter, checkData, needCheckActive);
}

}  // namespace

void Lua_RedPointManager::reg(lua_State* L) {
  engine::LuaClass<RedPointManager>(L, "RedPointManager")
      .Base<engine::Behaviour>()
      .Static<&BindKey>("BindKey")
      .Static<&BindItem, &BindItemForced>("BindPointItem")
      .Static<&UnbindItem, &UnbindObject>("UnbindPointItem")
      .Static<&Check>("Check")
      .Static<&RedPointManager::CheckAll>("CheckAll")
      .Static<&RedPointManager::Destroy>("Destroy")
      .Method<&RedPointManager::GetPointResult>("GetPointResult")
      .StaticProperty<&RedPointManager::INSTANCE>("INSTANCE");
}

void Lua_RedPointItem::reg(lua_State* L) {
  engine::LuaClass<RedPointItem>(L, "RedPointItem")
      .Base<engine::Behaviour>()
      .Field<&RedPointItem::key>("key")
      .Field<&RedPointItem::isBind>("isBind")
      .Field<&RedPointItem::isWarmed>("isWarmed")
      .Field<&RedPointItem::isBindPendding>("isBindPendding");
}

}  // namespace qv

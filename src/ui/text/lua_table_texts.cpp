/*
 * Gathers a script table in two passes, strings before integers; emplace never replaces a key that
 * is already taken.
 */
#include "ui/text/lua_table_texts.h"

namespace qv {

std::map<lua_Integer, std::string> IndexedTexts(const engine::LuaTable& table) {
  std::map<lua_Integer, std::string> out;
  for (auto& [k, v] : table.Pairs<lua_Integer, std::string>()) out.emplace(k, std::move(v));
  for (const auto& [k, v] : table.Pairs<lua_Integer, lua_Integer>()) out.emplace(k, std::to_string(v));
  return out;
}

}  // namespace qv

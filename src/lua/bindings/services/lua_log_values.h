// What the two logging facades' wrappers share: their atomic switches as script properties, and
// format arguments (any script values) as texts. Main thread only.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "lua/bindings/services/lua_values.h"

namespace qv::lua_log_values {

template <std::atomic<bool>* Switch>
bool Get() {
  return Switch->load();
}

template <std::atomic<bool>* Switch>
void Set(bool on) {
  Switch->store(on);
}

inline std::vector<std::string> Texts(const lua_values::LuaArray<lua_values::LuaObjectText>& args) {
  std::vector<std::string> texts;
  texts.reserve(args.items.size());
  for (const lua_values::LuaObjectText& arg : args.items) texts.push_back(arg.text);
  return texts;
}

}  // namespace qv::lua_log_values

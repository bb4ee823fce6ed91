// The binding lists: every wrapper's registration function, in the order the environment runs
// them when it is created - the engine core's types, then the UI toolkit's, then the program's
// own. Within and across the lists a type comes after its bound base type.
#pragma once

#include <vector>

#include "engine/luart/lua_environment.h"

namespace qv {

using BindList = std::vector<engine::LuaRegistrar>;

class BindEngine {
 public:
  static const BindList& GetBindList();
};

class BindEngineUI {
 public:
  static const BindList& GetBindList();
};

class BindCustom {
 public:
  static const BindList& GetBindList();
};

// The three lists as one, in list order.
BindList AllBindLists();

// Hands the three lists to the current engine's Lua host, in list order: once per engine,
// before it makes its first environment.
void InstallBindLists();

}  // namespace qv

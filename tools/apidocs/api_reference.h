// The script API reference, generated from the class registrations of the binding lists:
// docs/api.md (every bound class with its base, constructor, members, fields and properties and
// whether each is static, then the callback shapes members take) and the editor annotation stubs
// docs/lua/<list>.lua. Registering needs no content: a fresh engine and one Lua state do.
// Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/luart/lua_environment.h"

namespace qvapidocs {

// One binding list: its name and its registration functions, in order.
struct BindingList {
  std::string name;  // "BindEngine"
  std::string stub;  // the stub file's base name ("engine")
  std::vector<engine::LuaRegistrar> registrars;
};

// What registering the lists gave.
struct Reference {
  // File contents by path relative to the docs folder ("api.md", "lua/engine.lua").
  std::map<std::string, std::string> files;
  // Per list, in order: the script names of the classes its registrations made.
  std::vector<std::pair<std::string, std::vector<std::string>>> classNames;
  // Empty when every list registered; else what failed.
  std::string error;
};

// Registers the lists in order (each list's classes after those of the lists before it) into one
// new environment of the current engine and writes the reference of what they registered.
Reference GenerateReference(const std::vector<BindingList>& lists);

// The program's three lists: BindEngine, BindEngineUI, BindCustom.
std::vector<BindingList> ProgramLists();

}  // namespace qvapidocs

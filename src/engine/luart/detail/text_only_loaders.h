// The standard library's loading functions, restricted to source text: precompiled chunks skip
// the compiler's checks and a crafted one corrupts the VM, and native libraries are no scripts.
#pragma once

#include "engine/luart/lua_api.h"

namespace engine::lua_detail {

// Replaces the base library's load, loadfile and dofile with forms that accept text chunks only
// (a binary chunk fails as Lua fails it for mode "t") and removes package.loadlib. Call once the
// standard libraries are open.
void InstallTextOnlyLoaders(lua_State* L);

// The mode every chunk of an environment is compiled in.
inline constexpr const char* kTextOnly = "t";

}  // namespace engine::lua_detail

// The items of a script table as texts, the way the scripts' lists reach the text services:
// integer keys to the text form of string and integer values (other values are passed over).
// Main thread only.
#pragma once

#include <map>
#include <string>

#include "engine/luart/lua_ref.h"

namespace qv {

std::map<lua_Integer, std::string> IndexedTexts(const engine::LuaTable& table);

}  // namespace qv

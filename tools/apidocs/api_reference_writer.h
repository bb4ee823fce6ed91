// Renders a recorded description as the reference files (see api_reference.h).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/luart/lua_api_description.h"
#include "tools/apidocs/api_reference.h"

namespace qvapidocs {

// The classes one list registered: description classes [first, first + count).
struct ListClasses {
  const BindingList* list;
  size_t first;
  size_t count;
};

std::map<std::string, std::string> WriteReference(const engine::LuaApiDescription& api,
                                                  const std::vector<ListClasses>& lists, engine::LuaDocContext& names);

}  // namespace qvapidocs

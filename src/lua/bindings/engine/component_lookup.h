// Components found by the type names of the engine's type registry (the names scenes and
// templates use). An unknown name finds nothing. Main thread only.
#pragma once

#include <string_view>

#include "engine/core/gameobject.h"
#include "lua/bindings/engine/lua_object_list.h"

namespace qv {

// The first live component of the named type on `object`, or null.
engine::Component* ComponentNamed(const engine::GameObject& object, std::string_view typeName);
// Every live component of the named type on `object`.
LuaObjectList<engine::Component> ComponentsNamed(const engine::GameObject& object, std::string_view typeName);
// The first one on `object` or its descendants, depth first; inactive objects count only when asked.
engine::Component* ComponentNamedInChildren(const engine::GameObject& object, std::string_view typeName,
                                            bool includeInactive);
LuaObjectList<engine::Component> ComponentsNamedInChildren(const engine::GameObject& object, std::string_view typeName,
                                                           bool includeInactive);
// The first one on `object` or its ancestors.
engine::Component* ComponentNamedInParent(const engine::GameObject& object, std::string_view typeName);

}  // namespace qv

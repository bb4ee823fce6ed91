// Registers the script component types with the engine's type registry, so that scenes and
// templates can name them. Call once at start-up.
#pragma once

namespace qv {

void RegisterLuaComponentTypes();

}  // namespace qv

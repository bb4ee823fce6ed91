// Registers the Lua host's scene component types with the engine's type registry, so that
// scenes and templates can name them and set their fields. Call once at start-up.
#pragma once

namespace qv {
void RegisterLuaTypes();
}

// Registers the template loader component with the engine's type registry, so that scenes and
// templates can carry it. Call once at start-up.
#pragma once

namespace qv {
void RegisterPrefabTypes();
}

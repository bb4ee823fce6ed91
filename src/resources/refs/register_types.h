// Registers the scene component types of the asset references and caches with the engine's
// type registry, so that scenes and templates can name them. Call once at start-up.
#pragma once

namespace qv {
void RegisterResourceRefTypes();
}

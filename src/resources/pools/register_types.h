// Registers the pools' scene component types with the engine's type registry, so that scenes
// and templates can carry them. Call once at start-up.
#pragma once

namespace qv {
void RegisterPoolTypes();
}

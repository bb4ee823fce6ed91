// Registers the scene component types of the resource system with the engine's type registry,
// so that scenes and templates can name them. Call once at start-up.
#pragma once

namespace qv {
void RegisterResourceTypes();
}

// Registers the start-up component types with the engine's type registry, so that the start-up
// scenes can name them. Call once at start-up.
#pragma once

namespace qv {
void RegisterBootTypes();
}

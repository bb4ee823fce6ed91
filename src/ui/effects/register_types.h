// The UI effects in the type registry, so that scenes and templates can carry them with their
// settings. Call once at start-up, after the engine UI's types.
#pragma once

namespace qv {

void RegisterUIEffectTypes();

}  // namespace qv

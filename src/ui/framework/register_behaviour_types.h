// The framework's designer behaviours in the type registry - UI events and wrappers, action
// selectors with their action types, screen adaptation, scene jumps and connections - so that
// scenes and templates can carry them. Call once at start-up.
#pragma once

namespace qv {

void RegisterUIBehaviourTypes();

}  // namespace qv

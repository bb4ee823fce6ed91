// The loop list in the type registry, so that scenes and templates can carry a list with its
// designer settings (its item templates named by bundle path). Call once at start-up.
#pragma once

namespace qv {

void RegisterListTypes();

}  // namespace qv

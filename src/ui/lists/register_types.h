// The list components in the type registry, so that scenes and templates can carry the lists
// with their designer settings and item templates. Call once at start-up.
#pragma once

namespace qv {

void RegisterListTypes();

}  // namespace qv

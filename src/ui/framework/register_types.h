// The UI framework's components in the type registry, so that scenes and templates can carry
// them. Call once at start-up.
#pragma once

namespace qv {

void RegisterUIFrameworkTypes();

}  // namespace qv

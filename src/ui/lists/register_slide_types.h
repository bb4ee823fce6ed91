// The slide list, its slots and the wheel layout in the type registry, so that scenes and
// templates can carry them with their designer settings. Call once at start-up.
#pragma once

namespace qv {

void RegisterSlideListTypes();

}  // namespace qv

// The rich text and its tag supports in the type registry: they are configured on template
// objects (the source text with its markup), not by scripts. Call once at start-up.
#pragma once

namespace qv {

void RegisterTextTypes();

}  // namespace qv

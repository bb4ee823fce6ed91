// Build-time checks of the skeletons of a bundle: every skeleton data asset must read, with the
// atlases it names (assets of the same bundle) and their page textures, exactly as the runtime
// reads it. Any thread; no engine needed.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/bundle_format.h"

namespace qvcontent {

// False, with `error` naming the asset and what is wrong, for the first skeleton data asset or
// atlas among `assets` that does not read.
bool CheckSkeletons(const std::vector<engine::BundleAssetSource>& assets, std::string& error);

}  // namespace qvcontent

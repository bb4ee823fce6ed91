// Skeleton data among the built-in resources: resource `name` holds a skeleton data asset's
// JSON (skeleton_assets.h), the atlases it lists are resources named by those paths, and their
// page textures resources holding PNG or JPG bytes. What is made belongs to the current engine
// and is found again by name while it lives. Main thread only.
#pragma once

#include <string_view>

#include "engine/skeleton/skeleton_assets.h"

namespace engine {

// The skeleton data asset of resource `name`; null (logged) when the resource is missing, is no
// skeleton data, or an atlas or texture it names does not load.
SkeletonDataAsset* LoadBuiltInSkeletonData(std::string_view name);

}  // namespace engine

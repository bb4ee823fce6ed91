// The build's scene list of a packaged content folder: "scenes.json", an array of
// {"name": <text>, "path": <text, relative to the folder>}, scene 0 (the start-up scene) first.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

// The list with absolute paths. A list that is missing, is no JSON array, or has an entry
// without a text "name" and "path" is logged and refused whole (the result is empty): a
// skipped entry would shift the build indices of the scenes after it.
std::vector<BuildScene> ReadBuildSceneList(const std::filesystem::path& contentFolder);

}  // namespace engine

// Golden images: a screenshot compared with tests/.../golden/<name>.png within a tolerance, after
// the shot is written to the build folder (QV_UPDATE_GOLDEN=1 writes the golden image instead).
#pragma once

#include <string>

#include "engine/assets/texture2d.h"

namespace qvtest {

// Channels may differ by 6, and at most 1% of the pixels by more.
void ExpectGolden(const std::string& name, const engine::Texture2D& shot, const std::string& goldenDir,
                  const std::string& actualDir);

}  // namespace qvtest

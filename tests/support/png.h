// PNG bytes for content fixtures (links against the engine's assets).
#pragma once

#include <string>
#include <vector>

#include "engine/assets/texture2d.h"

namespace qvtest {

// A transparent w x h image as PNG bytes.
inline std::string PngOf(int w, int h) {
  engine::Texture2D t("", w, h);
  std::vector<uint8_t> png = t.EncodeToPNG();
  return {png.begin(), png.end()};
}

}  // namespace qvtest

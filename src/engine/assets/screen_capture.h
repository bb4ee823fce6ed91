// Reading back the frame the engine rendered. The headless engine draws no UI yet: its frame is
// the cleared screen, opaque black. Main thread only.
#pragma once

#include <memory>

#include "engine/assets/texture2d.h"
#include "engine/core/facades.h"

namespace engine {

// A new texture of the whole screen (Screen::width() x Screen::height()), fully opaque.
std::unique_ptr<Texture2D> ReadScreenPixels();

}  // namespace engine

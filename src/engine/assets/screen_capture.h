// Reading back the frame the engine rendered (see screen_frame.h). Main thread only.
#pragma once

#include <memory>

#include "engine/assets/texture2d.h"
#include "engine/core/facades.h"

namespace engine {

// A new texture of the whole screen (Screen::width() x Screen::height()) as the frame shows it
// now: the screen's clear colour, then whatever the frame renderer draws. Fully opaque.
std::unique_ptr<Texture2D> ReadScreenPixels();

}  // namespace engine

// The frame the screen shows, read back on demand. The engine draws nothing by itself: reading
// the frame starts from the last colour the screen was cleared to (opaque black at start) and
// runs the frame renderer when one is installed (the canvas UI's software renderer), so that
// frames nobody reads cost nothing. Main thread only.
#pragma once

#include "engine/assets/texture2d.h"
#include "engine/core/math.h"

namespace engine {

// Draws the current frame into `screen` (Screen::width() x Screen::height(), already cleared).
using FrameRenderer = void (*)(Texture2D& screen);

// Installs the renderer for every engine (idempotent; null removes it).
void SetFrameRenderer(FrameRenderer renderer);

// Immediate clears of the screen.
struct GL {
  // Clears the colour (and depth, which the frame keeps none of) of the screen to `color`.
  static void Clear(bool clearDepth, bool clearColor, Color color);
};

// The colour the screen of the current engine was last cleared to.
Color ScreenClearColor();

// The frame renderer installed, or null.
FrameRenderer CurrentFrameRenderer();

}  // namespace engine

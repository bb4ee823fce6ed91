/*
 * Holds what a screen read-back starts from: the installed frame renderer and the last clear
 * colour.
 */
#include "engine/assets/screen_frame.h"

#include "engine/core/engine.h"

namespace engine {

namespace {

// Shared by the whole process, unlike the clear colour, which each engine keeps for itself in
// ScreenState.
FrameRenderer g_renderer = nullptr;

struct ScreenState {
  explicit ScreenState(Engine&) {}
  Color clear{0, 0, 0, 1};
};

}  // namespace

void SetFrameRenderer(FrameRenderer renderer) { g_renderer = renderer; }

FrameRenderer CurrentFrameRenderer() { return g_renderer; }

void GL::Clear(bool /*clearDepth*/, bool clearColor, Color color) {
  // A depth-only clear leaves the stored colour as it was.
  if (clearColor) Engine::Current().Module<ScreenState>().clear = color;
}

Color ScreenClearColor() { return Engine::Current().Module<ScreenState>().clear; }

}  // namespace engine

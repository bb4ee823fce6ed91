/*
 * Computes a scale factor from the size of the screen or the drawing camera's viewport and passes
 * it to the canvas on the same object, on enabling and at each Update. Nested and world-space
 * canvases are left alone.
 */
#include "engine/ui/canvas/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/ui/canvas/canvas.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(float width, float height) const {
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor;
    case ScaleMode::ScaleWithScreenSize: {
      // Keeps zero, negative and NaN sizes away from the divisions and logarithms below.
      if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(width > 0) || !(height > 0)) return 1;
      const float wide = width / referenceResolution.x, tall = height / referenceResolution.y;
      switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
          // For an 800x600 reference on 1600x600 the ratios are 2 and 1: Expand takes 1, so the
          // whole reference fits, and Shrink takes 2.
          return std::min(wide, tall);
        case ScreenMatchMode::Shrink:
          return std::max(wide, tall);
        case ScreenMatchMode::MatchWidthOrHeight:
          break;
      }
      const float t = std::clamp(matchWidthOrHeight, 0.f, 1.f);
      // Blending logarithms weighs doubling and halving equally: ratios 2 and 0.5 at t 0.5 give 1,
      // where a plain average gives 1.25.
      return std::exp2((1 - t) * std::log2(wide) + t * std::log2(tall));
    }
    case ScaleMode::ConstantPhysicalSize:
      // The device reports no density: sprites of defaultSpriteDPI show at the fallback's.
      return defaultSpriteDPI > 0 ? fallbackScreenDPI / defaultSpriteDPI : 1;
  }
  return 1;
}

void CanvasScaler::Handle() {
  Canvas* canvas = GetComponent<Canvas>();
  if (canvas == nullptr || !canvas->isRootCanvas() || canvas->renderMode() == RenderMode::WorldSpace) return;
  const Camera* camera = canvas->DrawingCamera();
  const float w = camera ? camera->pixelRect().width : static_cast<float>(Screen::width());
  const float h = camera ? camera->pixelRect().height : static_cast<float>(Screen::height());
  const float factor = ComputeScaleFactor(w, h);
  // ConstantPixelSize returns its field unchecked. Testing here keeps a bad value from logging the
  // canvas's warning on each update.
  if (factor > 0 && std::isfinite(factor)) canvas->set_scaleFactor(factor);
  canvas->referencePixelsPerUnit = referencePixelsPerUnit;
}

void CanvasScaler::OnEnable() { Handle(); }

void CanvasScaler::Update() { Handle(); }

}  // namespace engine

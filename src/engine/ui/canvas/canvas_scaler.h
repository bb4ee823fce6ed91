// Sets its canvas's scale factor from the screen: a constant factor, a factor that makes a
// reference resolution fit the screen (matching width, height or a mix of both on a
// logarithmic scale; or expanding / shrinking to keep all or fill), or a physical size from the
// screen's dots per inch. It applies its settings when enabled and every frame.
// Main thread only.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/rect/ui_behaviour.h"

namespace engine {

class Canvas;

class CanvasScaler final : public UIBehaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float referencePixelsPerUnit = 100;
  float scaleFactor = 1;                  // ConstantPixelSize
  Vector2 referenceResolution{800, 600};  // ScaleWithScreenSize
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0 matches width, 1 height
  float fallbackScreenDPI = 96;  // ConstantPhysicalSize (the device reports no density)
  float defaultSpriteDPI = 96;

  // The factor the settings give for a screen of `width` x `height` pixels.
  float ComputeScaleFactor(float width, float height) const;
  // Applies the settings to the canvas on the same object now.
  void Handle();

  void OnEnable() override;
  void Update() override;
};

}  // namespace engine

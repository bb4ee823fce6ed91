/*
 * Adjusts a camera's size or an object's scale once, in Awake, from the screen's width and height.
 */
#include "ui/widgets/screen_fitting.h"

#include "engine/core/facades.h"
#include "engine/core/gameobject.h"
#include "engine/ui/camera/camera.h"

namespace qv {

namespace {

constexpr float kDesignAspect = 1.7777778f;

}  // namespace

void OrthoCameraFitting::Awake() {
  auto* camera = GetComponent<engine::Camera>();
  if (camera == nullptr) return;
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  if (w <= 0 || h <= 0 || w / h >= kDesignAspect) return;  // no screen yet, or wide enough
  // On 1440 x 1080 this is 0.75 / 0.5625, so the size grows by about 1.33 and size times aspect
  // stays as at 16:9.
  camera->orthographicSize *= (h / w) / (DefaultHeight / DefaultWidth);
}

void UIWidthFit::Awake() {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  if (w <= 0 || h <= 0) return;  // no screen to fit
  // A 16:9 screen gives 1, and 1440 x 1080 gives 0.75.
  const float s = (w / h) * 1080.f / 1920.f;
  transform()->localScale = {s, s, 1};
}

}  // namespace qv

/*
 * Reveals part of a bar by shifting a mask of the bar's own size and shifting the image by the
 * opposite amount, so an image parented to the mask stays put. Everything is placed when the
 * percentage is set; a later resize shows at the next set.
 */
#include "ui/widgets/ui_progress_bar_mask.h"

#include "engine/core/gameobject.h"
#include "engine/ui/rect/rect_transform.h"
#include "services/logging/qv_debug.h"

namespace qv::QuorvanUI {

namespace {

engine::RectTransform* RectOf(const engine::Component* c) {
  return c != nullptr ? c->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

void UIProgressBarMask::set_percent(float value) {
  _percent = value;
  if (!image || !mask) {
    QVDebug::LogError("Image or Mask is null");
    return;
  }
  engine::RectTransform* own = RectOf(this);
  engine::RectTransform* maskRect = RectOf(mask.get());
  engine::RectTransform* imageRect = RectOf(image.get());
  if (own == nullptr || maskRect == nullptr || imageRect == nullptr) return;
  maskRect->set_sizeDelta(own->sizeDelta());
  const float w = own->sizeDelta().x;
  const float s = rightToLeft ? 1.f : -1.f;
  // At width 200 and 0.25 with rightToLeft false, the mask goes to -150 and the image to 150.
  maskRect->set_anchoredPosition({s * w * (1 - _percent), 0});
  imageRect->set_anchoredPosition({-s * w * (1 - _percent), 0});
  if (light) {
    if (engine::RectTransform* lightRect = light->GetComponent<engine::RectTransform>())
      lightRect->set_anchoredPosition({w * (_percent - 0.5f), 0});
  }
}

}  // namespace qv::QuorvanUI

/*
 * Turns a layer number into a scroll position by reading the list of progresses that callers fill
 * and writing the value to one axis of the view.
 */
#include "designer/u_expedition_map_controller.h"

#include "engine/core/gameobject.h"

namespace qv {

void UExpeditionMapController::SetScrollRect(engine::GameObject* gameObject) {
  _scrollRect = gameObject != nullptr ? gameObject->GetComponent<engine::ScrollRect>() : nullptr;
}

float UExpeditionMapController::GetLayerProgress(int layer) const {
  if (layer < 0 || layer > _layersCapacity || layer >= static_cast<int>(_layersProgress.size())) return -1;
  return _layersProgress[static_cast<size_t>(layer)];
}

void UExpeditionMapController::MoveToLayer(int layer) {
  engine::ScrollRect* scroll = _scrollRect.get();
  if (scroll == nullptr) return;
  const float progress = GetLayerProgress(layer);
  // The -1 for an unknown layer ends here too, so the view stays where it is.
  if (progress < 0 || progress > 1) return;
  if (scroll->vertical()) {
    scroll->set_verticalNormalizedPosition(progress);
  } else if (scroll->horizontal()) {
    scroll->set_horizontalNormalizedPosition(progress);
  }
}

}  // namespace qv

/*
 * Moves the brother along the axis of the chosen side by half of both sizes plus the spacing,
 * measured from the own anchored position, and leaves its other coordinate alone. The edges meet
 * as described only when both rectangles share the same anchor point and have centred pivots.
 */
#include "ui/widgets/ui_connect_helper.h"

#include "engine/core/gameobject.h"

namespace qv {

engine::RectTransform* UIConnectHelper::rectTransform() {
  if (!_tr) _tr = gameObject()->GetComponent<engine::RectTransform>();
  return _tr.get();
}

void UIConnectHelper::FitPosition() {
  engine::RectTransform* own = rectTransform();
  engine::RectTransform* other = brother.get();
  if (own == nullptr || other == nullptr) return;
  const engine::Vector2 at = own->anchoredPosition();
  engine::Vector2 placed = other->anchoredPosition();
  const float width = (own->rect().width + other->rect().width) * 0.5f;
  const float height = (own->rect().height + other->rect().height) * 0.5f;
  switch (connectType) {
    case ConnectType::Right:
      placed.x = at.x + width + spacing;
      break;
    case ConnectType::Left:
      // With the own rectangle at 0, widths 100 and 60 and spacing 10, Left gives 0 - 80 + 10 =
      // -70, and Right gives 90.
      placed.x = at.x - width + spacing;
      break;
    case ConnectType::Top:
      placed.y = at.y + height + spacing;
      break;
    case ConnectType::Bottom:
      placed.y = at.y - height + spacing;
      break;
  }
  other->set_anchoredPosition(placed);
}

}  // namespace qv

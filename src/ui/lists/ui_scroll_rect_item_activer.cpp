/*
 * Switches the listed items on and off as the scroll view moves. Awake reads the scrolling axes
 * and subscribes, Start measures the viewport and records which items are active, and from then on
 * CheckAll compares each item's corners with that stored extent. SetActive is called just when the
 * result differs from the recorded state.
 */
#include "ui/lists/ui_scroll_rect_item_activer.h"

#include <algorithm>

#include "engine/core/gameobject.h"

namespace qv::QuorvanUI {

namespace {
constexpr size_t kBottomLeft = 0;
constexpr size_t kTopLeft = 1;
constexpr size_t kBottomRight = 3;
}  // namespace

engine::ScrollRect* UIScrollRectItemActiver::scrollRect() {
  if (!_scrollRect) _scrollRect = gameObject()->GetOrAddComponent<engine::ScrollRect>();
  return _scrollRect.get();
}

void UIScrollRectItemActiver::Awake() {
  engine::ScrollRect* view = scrollRect();
  _isHorizontal = view->horizontal();
  _isVertical = view->vertical();
  view->onValueChanged().AddListener([this](engine::Vector2) { CheckAll(); }, this);
}

void UIScrollRectItemActiver::OnDestroy() {
  if (engine::ScrollRect* view = _scrollRect.get()) view->onValueChanged().RemoveListener(this);
}

void UIScrollRectItemActiver::Start() {
  if (engine::RectTransform* viewport = scrollRect()->viewRect()) {
    viewport->GetWorldCorners(_cornerPos);
    // Min and max keep the range ascending even when a rotated or mirrored viewport has its left
    // corner at the larger x.
    _posXRange = {std::min(_cornerPos[kBottomLeft].x, _cornerPos[kBottomRight].x),
                  std::max(_cornerPos[kBottomLeft].x, _cornerPos[kBottomRight].x)};
    _posYRange = {std::min(_cornerPos[kBottomLeft].y, _cornerPos[kTopLeft].y),
                  std::max(_cornerPos[kBottomLeft].y, _cornerPos[kTopLeft].y)};
  }
  _itemActiveList.clear();
  // An empty entry is recorded as inactive so that both lists keep the same indices.
  for (const auto& item : itemList) _itemActiveList.push_back(item && item->gameObject()->activeSelf());
  CheckAll();
}

// Before Start no state is recorded, so this checks nothing.
void UIScrollRectItemActiver::OnEnable() { CheckAll(); }

void UIScrollRectItemActiver::CheckAll() {
  const size_t count = std::min(itemList.size(), _itemActiveList.size());
  for (size_t i = 0; i < count; ++i) {
    engine::RectTransform* item = itemList[i].get();
    if (item == nullptr) continue;
    const bool active = ShouldBeActive(item);
    if (active == _itemActiveList[i]) continue;
    item->gameObject()->SetActive(active);
    _itemActiveList[i] = active;
  }
}

bool UIScrollRectItemActiver::ShouldBeActive(engine::RectTransform* item) {
  item->GetWorldCorners(_cornerPos);
  const engine::Vector3& bl = _cornerPos[kBottomLeft];
  const engine::Vector3& tl = _cornerPos[kTopLeft];
  const engine::Vector3& br = _cornerPos[kBottomRight];
  // An axis that does not scroll counts as out, which leaves the decision to the other one. With
  // an x range of 0 to 100, corners at -30 and -10 are out, while -10 and 110 lie on different
  // sides and keep the item active.
  const bool outX = !_isHorizontal || (bl.x < _posXRange[0] && br.x < _posXRange[0]) ||
                    (bl.x > _posXRange[1] && br.x > _posXRange[1]);
  const bool outY =
      !_isVertical || (bl.y < _posYRange[0] && tl.y < _posYRange[0]) || (bl.y > _posYRange[1] && tl.y > _posYRange[1]);
  return !(outX && outY);
}

}  // namespace qv::QuorvanUI

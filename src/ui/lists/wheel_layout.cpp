/*
 * Turns drag distance into coordinates on a closed ring and lends a limited pool of views to the
 * boxes on its visible part. Each drag goes through set_currentOffset, which updates offset and
 * index and then runs Layout. Layout computes the coordinate of each box, lets PlaceBox move or
 * exchange its view, and sorts the shown views for drawing. A view sits either in _box2Content or
 * in _freeViews, and Awake fills that pool before the first layout.
 */
#include "ui/lists/wheel_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/ui/canvas/canvas_group.h"
#include "services/logging/qv_debug.h"
#include "ui/widgets/ui_drag_event.h"

namespace qv {

void WheelLayout::Awake() {
  if (engine::RectTransform* content = _content.get()) {
    const std::vector<engine::Transform*> children = content->children();
    for (engine::Transform* child : children) {
      // A child without a RectTransform is switched off as well but does not enter the pool.
      if (auto* view = child->gameObject()->GetComponent<engine::RectTransform>()) _freeViews.emplace_back(view);
      child->gameObject()->SetActive(false);
    }
  }
  // The callback holds a Ref instead of this, so a drag that arrives after the component is
  // destroyed does nothing.
  engine::Ref<WheelLayout> self(this);
  gameObject()->GetOrAddComponent<UIDragEvent>()->SetDragEvent(
      PointerEventCallback([self](const engine::PointerEventData& data) {
        if (WheelLayout* wheel = self.get()) wheel->set_currentOffset(wheel->currentOffset() + data.delta.x);
      }));
  set_currentOffset(0);
}

void WheelLayout::set_currentOffset(float offset) {
  _currentOffset = offset;
  // A ring without a positive step distance does not turn.
  if (_sensitive > 0) {
    if (offset > _sensitive) {
      _currentOffset = offset - _sensitive;
      ++_currentIndex;
    } else if (offset < -_sensitive) {
      _currentOffset = offset + _sensitive;
      --_currentIndex;
    }
  }
  Layout();
}

float WheelLayout::Wrap(float x) const {
  const auto n = static_cast<float>(_virtualPositions.size());
  // fmod keeps the sign of x, hence the added n. With n = 6, x = -6 gives 6 here, which the second
  // fmod turns into 0. An n of 0 has no valid result; Layout returns before that.
  if (x < 0) x = std::fmod(x, n) + n;
  return std::fmod(x, n);
}

void WheelLayout::Layout() {
  sort.clear();
  const int n = virtualItemCnt();
  if (n == 0) return;
  const float fraction = _sensitive > 0 ? _currentOffset / _sensitive : 0;
  const float middle = static_cast<float>(n / 2);
  for (int k = 0; k < n; ++k) {
    const float a = Wrap(fraction + static_cast<float>(k - _currentIndex));
    // Runs before the lookup because it may give the box a view or take it away.
    PlaceBox(k, a);
    auto shown = _box2Content.find(k);
    if (shown != _box2Content.end() && shown->second) sort.emplace_back(shown->second, -std::abs(a - middle));
  }
  // Views nearest the middle (the back) end first; the front is drawn on top.
  std::stable_sort(sort.begin(), sort.end(), [](const auto& l, const auto& r) { return l.second < r.second; });
  for (const auto& [view, key] : sort)
    if (view) view->SetAsFirstSibling();
}

void WheelLayout::PlaceBox(int box, float a) {
  const int n = virtualItemCnt();
  a = Wrap(a);
  const int i = std::min(static_cast<int>(a), n - 1);
  const float f = a - static_cast<float>(i);
  const engine::Vector2 from = _virtualPositions[i];
  // The modulo closes the ring: with the default positions a = 5.5 lies halfway between positions
  // 5 and 0, at (-50, 10).
  const engine::Vector2 to = _virtualPositions[(i + 1) % n];
  const engine::Vector2 point{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
  auto shown = _box2Content.find(box);
  const bool hasView = shown != _box2Content.end() && shown->second;
  if (!Visible(a) && hasView) {
    // Copied first, because erasing the entry destroys the Ref that shown points to.
    engine::Ref<engine::RectTransform> view = shown->second;
    view->gameObject()->SetActive(false);
    _box2Content.erase(shown);
    _freeViews.push_back(view);
  } else if (Visible(a) && !hasView) {
    // Views destroyed while free are skipped.
    while (!_freeViews.empty() && !_freeViews.front()) _freeViews.pop_front();
    if (_freeViews.empty()) {
      // The box stays empty: the content carries fewer views than the visible arc needs.
      if (!_reportedShortOfViews)
        QVDebug::LogError("WheelLayout " + gameObject()->name() +
                          ": too few views under the content for the visible boxes");
      _reportedShortOfViews = true;
      // The next Layout tries this box again, when another box may have given its view back.
      return;
    }
    engine::Ref<engine::RectTransform> view = _freeViews.front();
    _freeViews.pop_front();
    view->gameObject()->SetActive(true);
    _box2Content[box] = view;
  }
  auto placed = _box2Content.find(box);
  if (placed == _box2Content.end() || !placed->second) return;
  engine::RectTransform* view = placed->second.get();
  view->localPosition = {point.x, point.y, 0};
  // With six positions this gives 1 at a = 1, 0.5 at 1.5 and 0 at 2, where the default hidden arc
  // begins.
  if (auto* group = view->gameObject()->GetComponent<engine::CanvasGroup>())
    group->set_alpha(std::abs(static_cast<float>(n / 2) - a) - 1);
}

}  // namespace qv

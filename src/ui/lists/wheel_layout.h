// A ring of virtual positions that a few views glide along, like a carousel seen at an angle: a
// horizontal drag on the object turns the ring (one step per `_sensitive` pixels), views fade
// out towards the ends of the visible arc, leave for the free list on the hidden arc and come
// back from it on the visible one, and the views nearest the front are drawn on top. It moves
// views only and binds no data. Drags arrive through the object's UIDragEvent, which it adds
// when missing. Main thread only.
#pragma once

#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect/rect_transform.h"

namespace qv {

class WheelLayout : public engine::Behaviour {
 public:
  // --- designer settings ----------------------------------------------------------------------
  // The ring; position 0 is the front. Its length is the number of boxes.
  std::vector<engine::Vector2> _virtualPositions{{0, 0}, {100, 20}, {100, 40}, {0, 50}, {-100, 40}, {-100, 20}};
  int _currentIndex = 0;
  // Drag pixels of one step of the ring.
  float _sensitive = 100;
  // Ring coordinates from `_rightVisibleIndex` up to (not including) `_leftVisibleIndex` are hidden.
  int _rightVisibleIndex = 2;
  int _leftVisibleIndex = 4;
  // The parent of the views: each child is one view, with a canvas group.
  engine::Ref<engine::RectTransform> _content;

  // Takes the content's children as free views and lays the ring out at rest.
  void Awake() override;

  int virtualItemCnt() const { return static_cast<int>(_virtualPositions.size()); }
  float currentOffset() const { return _currentOffset; }
  // Stores the drag distance within the step, turning the ring by at most one step when it is
  // beyond the sensitivity, and lays the ring out.
  void set_currentOffset(float offset);
  int currentIndex() const { return _currentIndex; }
  // The view each visible box shows, and the views no box shows, in the order they are taken.
  const std::map<int, engine::Ref<engine::RectTransform>>& box2Content() const { return _box2Content; }
  const std::deque<engine::Ref<engine::RectTransform>>& freeViews() const { return _freeViews; }

 private:
  void Layout();
  // Places box k at ring coordinate a, handing its view to or from the free list as the arc
  // it lies on asks.
  void PlaceBox(int box, float a);
  // x wrapped into [0, n).
  float Wrap(float x) const;
  bool Visible(float a) const { return a < _rightVisibleIndex || a >= _leftVisibleIndex; }

  float _currentOffset = 0;
  std::map<int, engine::Ref<engine::RectTransform>> _box2Content;
  std::deque<engine::Ref<engine::RectTransform>> _freeViews;
  // The drawing order keys of the last layout, in box order (a stable order among equal keys).
  std::vector<std::pair<engine::Ref<engine::RectTransform>, float>> sort;
  // Whether running out of free views has been reported (once per layout component).
  bool _reportedShortOfViews = false;
};

}  // namespace qv

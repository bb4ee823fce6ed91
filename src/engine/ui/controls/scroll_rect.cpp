/*
 * Moves a content rectangle inside a view by dragging, wheel, scrollbars, inertia and an elastic
 * pull. The input handlers and LateUpdate first measure both rectangles in the view's local space,
 * work out a new anchored position, correct it with CalculateOffset and write it to the content.
 * LateUpdate then compares position and bounds with those last recorded and, on a difference,
 * updates the scrollbars and announces the normalised position. The layout methods size the view
 * around bars that hide themselves, and measurements that depend on layout wait until the first
 * rebuild after enabling has run.
 */
#include "engine/ui/controls/scroll_rect.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/rect_transform_utility.h"
#include "engine/ui/controls/axis.h"
#include "engine/ui/controls/scrollbar.h"
#include "engine/ui/eventsystem/event_data.h"
#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/rect/rect_transform.h"

namespace engine {

namespace {

// Gaps between content and view up to this size are ignored, so rounding does not start a
// correction.
constexpr float kOffsetEpsilon = 0.001f;
// Speeds below this (units per second) are rest.
constexpr float kRestSpeed = 1;

// Compares exactly: the smallest change of the bounds counts as a change in LateUpdate.
bool SameBounds(const Bounds& a, const Bounds& b) { return a.center == b.center && a.size == b.size; }

Bounds BoundsOf(const Rect& r) { return {{r.center().x, r.center().y, 0}, {r.width, r.height, 0}}; }

// Content smaller than the view counts as the view's size, placed by its pivot.
void AdjustBounds(const Bounds& view, Vector2 pivot, Vector3& size, Vector3& position) {
  // The growth is shared out by the pivot. With a view 100 wide, content 40 wide and pivot x 0,
  // the centre moves by 60 * 0.5 = 30 and the width becomes 100, so the low edge stays put; pivot
  // 1 keeps the high edge, 0.5 the centre.
  const Vector3 excess = view.size - size;
  if (excess.x > 0) {
    position.x -= excess.x * (pivot.x - 0.5f);
    size.x = view.size.x;
  }
  if (excess.y > 0) {
    position.y -= excess.y * (pivot.y - 0.5f);
    size.y = view.size.y;
  }
}

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

}  // namespace

Scrollbar* ScrollRect::horizontalScrollbar() const { return h_scrollbar_.get(); }
Scrollbar* ScrollRect::verticalScrollbar() const { return v_scrollbar_.get(); }

void ScrollRect::set_viewport(RectTransform* v) {
  viewport_ = v;
  SetDirtyCaching();
}

void ScrollRect::Listen(Scrollbar* bar, int axis, bool on) {
  if (bar == nullptr) return;
  // One key per axis: the same scrollbar may serve both.
  const void* key = axis == 0 ? static_cast<const void*>(&h_scrollbar_) : static_cast<const void*>(&v_scrollbar_);
  // Removing first keeps one listener per axis when this runs again for the same bar. The listener
  // captures this object, so OnDisable takes it off.
  bar->onValueChanged().RemoveListener(key);
  if (on) bar->onValueChanged().AddListener([this, axis](float value) { SetNormalizedPosition(value, axis); }, key);
}

void ScrollRect::set_horizontalScrollbar(Scrollbar* s) {
  if (s == h_scrollbar_.get()) return;
  Listen(h_scrollbar_.get(), 0, false);
  h_scrollbar_ = s;
  // An inactive scroll view does not listen yet; OnEnable adds the listener then.
  if (IsActive()) Listen(s, 0, true);
  SetDirtyCaching();
}

void ScrollRect::set_verticalScrollbar(Scrollbar* s) {
  if (s == v_scrollbar_.get()) return;
  Listen(v_scrollbar_.get(), 1, false);
  v_scrollbar_ = s;
  if (IsActive()) Listen(s, 1, true);
  SetDirtyCaching();
}

void ScrollRect::set_horizontalScrollbarVisibility(ScrollbarVisibility v) {
  // The visibility decides whether the view makes room for the bar, so the cached expansion flags
  // have to be worked out again, not just the layout.
  h_visibility_ = v;
  SetDirtyCaching();
}

void ScrollRect::set_verticalScrollbarVisibility(ScrollbarVisibility v) {
  v_visibility_ = v;
  SetDirtyCaching();
}

void ScrollRect::set_horizontalScrollbarSpacing(float s) {
  h_spacing_ = s;
  SetDirty();
}

void ScrollRect::set_verticalScrollbarSpacing(float s) {
  v_spacing_ = s;
  SetDirty();
}

RectTransform* ScrollRect::viewRect() const {
  // Without a viewport the scroll view's own rectangle is the view. The result is null when the
  // object has no RectTransform either.
  if (RectTransform* v = viewport_.get()) return v;
  return dynamic_cast<RectTransform*>(Component::transform());
}

// Content is part of being active, so the drag and wheel handlers may use content_ without a null
// check once this has returned true.
bool ScrollRect::IsActive() const { return UIBehaviour::IsActive() && content_; }

// Stops inertia only: content that lies past an edge in the elastic mode is still pulled back by
// LateUpdate.
void ScrollRect::StopMovement() { velocity_ = {}; }

// --- bounds ------------------------------------------------------------------------------------

Bounds ScrollRect::GetBounds() const {
  RectTransform* c = content_.get();
  RectTransform* view = viewRect();
  if (c == nullptr || view == nullptr) return {};
  std::array<Vector3, 4> corners;
  c->GetWorldCorners(corners);
  // Takes the box around all four corners in view space, so rotated or scaled content is measured
  // by the extent it covers there.
  const Matrix4x4 toView = view->worldToLocalMatrix();
  constexpr float kBig = std::numeric_limits<float>::max();
  Vector3 lo{kBig, kBig, kBig}, hi{-kBig, -kBig, -kBig};
  for (const Vector3& w : corners) {
    const Vector3 p = toView.MultiplyPoint3x4(w);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  return {(lo + hi) * 0.5f, hi - lo};
}

void ScrollRect::RefreshViewBounds() {
  RectTransform* view = viewRect();
  view_bounds_ = view != nullptr ? BoundsOf(view->rect()) : Bounds{};
}

void ScrollRect::UpdateBounds() {
  // The view comes first because AdjustBounds compares the content with it.
  RefreshViewBounds();
  content_bounds_ = GetBounds();
  RectTransform* c = content_.get();
  if (c == nullptr) return;
  Vector3 size = content_bounds_.size, position = content_bounds_.center;
  AdjustBounds(view_bounds_, c->pivot(), size, position);
  content_bounds_ = {position, size};
}

// Returns the extra move that closes the gap left between content and view once the content has
// moved by delta. With a view from 0 to 100, content from 10 to 210 gives -10, and content from
// -120 to 80 gives 20. Axes that do not scroll, and the unrestricted mode, give 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movement_type_ == MovementType::Unrestricted) return offset;
  const Vector3 viewMin = view_bounds_.min(), viewMax = view_bounds_.max();
  const Vector3 contentMin = content_bounds_.min(), contentMax = content_bounds_.max();
  const bool scrolls[2] = {horizontal_, vertical_};
  for (int axis = 0; axis < 2; ++axis) {
    if (!scrolls[axis]) continue;
    const float low = AxisOf(contentMin, axis) + AxisOf(delta, axis);
    const float high = AxisOf(contentMax, axis) + AxisOf(delta, axis);
    const float toLow = AxisOf(viewMin, axis) - low;    // < 0: a gap at the low edge
    const float toHigh = AxisOf(viewMax, axis) - high;  // > 0: a gap at the high edge
    // The low edge wins when there are gaps at both ends.
    if (toLow < -kOffsetEpsilon) {
      AxisOf(offset, axis) = toLow;
    } else if (toHigh > kOffsetEpsilon) {
      AxisOf(offset, axis) = toHigh;
    }
  }
  return offset;
}

// Turns the distance pulled past an edge into the distance shown, which grows ever more slowly and
// stays below the view's size. Pulling 100 past the edge of a view of 100 shows (1 - 1 / 1.55) *
// 100, about 35.5. The sign follows the pull.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
  if (!(viewSize > 0)) return 0;
  const float sign = overStretching < 0 ? -1.f : 1.f;
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// Records the state LateUpdate compares with, both to notice a change and to measure the drag
// speed.
void ScrollRect::UpdatePrevData() {
  prev_position_ = content_ ? content_->anchoredPosition() : Vector2{};
  prev_view_bounds_ = view_bounds_;
  prev_content_bounds_ = content_bounds_;
}

bool ScrollRect::hScrollingNeeded() const { return content_bounds_.size.x > view_bounds_.size.x + 0.01f; }
bool ScrollRect::vScrollingNeeded() const { return content_bounds_.size.y > view_bounds_.size.y + 0.01f; }

// --- normalised position -----------------------------------------------------------------------

float ScrollRect::horizontalNormalizedPosition() {
  UpdateBounds();
  // The length that does not fit in the view. With a view from 0 to 100 and content from -50 to
  // 250 it is 200, and the position is 50 / 200 = 0.25; 0 lines up the low edges and 1 the high
  // edges.
  const float hidden = content_bounds_.size.x - view_bounds_.size.x;
  // Nothing to scroll: avoids dividing by almost 0 and answers with one of the two ends.
  if (hidden <= 0.001f) return view_bounds_.min().x > content_bounds_.min().x ? 1.f : 0.f;
  return (view_bounds_.min().x - content_bounds_.min().x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() {
  UpdateBounds();
  const float hidden = content_bounds_.size.y - view_bounds_.size.y;
  if (hidden <= 0.001f) return view_bounds_.min().y > content_bounds_.min().y ? 1.f : 0.f;
  return (view_bounds_.min().y - content_bounds_.min().y) / hidden;
}

Vector2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

void ScrollRect::set_normalizedPosition(Vector2 v) {
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content_.get();
  // A value that is not finite would spread into the content's position, so it is ignored. Values
  // outside 0 to 1 are not clamped and place the content past an edge.
  if (c == nullptr || !std::isfinite(value)) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  const float hidden = AxisOf(content_bounds_.size, axis) - AxisOf(view_bounds_.size, axis);
  // Where the content's low edge goes, and the anchored position that puts it there.
  const float low = AxisOf(view_bounds_.min(), axis) - value * hidden;
  Vector2 position = c->anchoredPosition();
  // Shifts the position by the distance the low edge has to go. With the view's low edge at 0, 200
  // hidden and value 0.25, the edge belongs at -50; if it is at -100 now, the position grows by
  // 50.
  const float target = AxisOf(position, axis) + low - AxisOf(content_bounds_.min(), axis);
  // A scrollbar value that only repeats where the content already is falls under this threshold,
  // so it neither moves the content nor stops its inertia.
  if (std::abs(AxisOf(position, axis) - target) > 0.01f) {
    AxisOf(position, axis) = target;
    c->set_anchoredPosition(position);
    AxisOf(velocity_, axis) = 0;
    UpdateBounds();
  }
}

// --- movement ----------------------------------------------------------------------------------

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content_.get();
  if (c == nullptr) return;
  const Vector2 current = c->anchoredPosition();
  // An axis that does not scroll keeps its present position, whatever the caller worked out for
  // it.
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (position == current) return;
  c->set_anchoredPosition(position);
  UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  // A press stops content that is still gliding, even if no drag follows.
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !IsActive()) return;
  UpdateBounds();
  // Reset first, so a failed conversion does not leave the cursor of an earlier drag here.
  pointer_start_local_cursor_ = {};
  RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, eventData.pressEventCamera(),
                                                           pointer_start_local_cursor_);
  content_start_position_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  // The velocity is kept, and LateUpdate carries on from it as inertia.
  dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || eventData.button != PointerEventData::InputButton::Left || !IsActive()) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                eventData.pressEventCamera(), local))
    return;
  UpdateBounds();
  // Measured from where the drag began, not from the last event, so corrections at the edges do
  // not add up and the content stays with the pointer when it returns.
  Vector2 position = content_start_position_ + (local - pointer_start_local_cursor_);
  // The bounds describe the content where it is now, so the offset is asked for with the move from
  // there, not from the start of the drag.
  const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
  position = position + offset;
  // The offset has brought the content back to the edge; this lets it out again by the damped
  // distance. Pulled 100 past the low edge of a view of 100, the offset is -100 and the content
  // ends up about 35.5 past the edge.
  if (movement_type_ == MovementType::Elastic) {
    for (int axis = 0; axis < 2; ++axis)
      if (AxisOf(offset, axis) != 0)
        AxisOf(position, axis) -= RubberDelta(AxisOf(offset, axis), AxisOf(view_bounds_.size, axis));
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!IsActive()) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  Vector2 delta = eventData.scrollDelta;
  delta.y *= -1;  // the wheel up moves the content down
  if (vertical_ && !horizontal_) {
    // With one scrolling axis, the stronger wheel direction drives it, so a sideways wheel can
    // scroll a vertical list.
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal_ && !vertical_) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity;
  // Only the clamped mode is corrected here; in the elastic mode LateUpdate pulls the content back
  // afterwards.
  if (movement_type_ == MovementType::Clamped)
    position = position + CalculateOffset(position - content_->anchoredPosition());
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.get();
  if (c == nullptr) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  // Unscaled time keeps the movement running while the game's time scale is 0.
  const float dt = static_cast<float>(Engine::Current().unscaledDeltaTime());
  Vector2 offset = CalculateOffset({});
  if (dt > 0) {
    if (!dragging_ && (!(offset == Vector2{}) || !(velocity_ == Vector2{}))) {
      const Vector2 current = c->anchoredPosition();
      Vector2 position = current;
      for (int axis = 0; axis < 2; ++axis) {
        float& v = AxisOf(velocity_, axis);
        // Past an edge the elastic pull takes over from inertia on that axis, starting from the
        // present speed so that the motion does not jump.
        if (movement_type_ == MovementType::Elastic && AxisOf(offset, axis) != 0) {
          float speed = v;
          AxisOf(position, axis) = SmoothDamp(AxisOf(current, axis), AxisOf(current, axis) + AxisOf(offset, axis),
                                              speed, elasticity, std::numeric_limits<float>::infinity(), dt);
          v = std::abs(speed) < kRestSpeed ? 0 : speed;
        } else if (inertia) {
          // The power of dt makes the slowing independent of the frame rate: at a rate of 0.25,
          // half the speed is left after 0.5 seconds, in however many frames.
          v *= std::pow(decelerationRate, dt);
          if (std::abs(v) < kRestSpeed) v = 0;
          AxisOf(position, axis) += v * dt;
        } else {
          v = 0;
        }
      }
      if (movement_type_ == MovementType::Clamped) {
        // Trims the step before it is applied, so the clamped mode does not show content past an
        // edge for a frame.
        offset = CalculateOffset(position - current);
        position = position + offset;
      }
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
      const Vector2 moved = (c->anchoredPosition() - prev_position_) / dt;
      // Smooths the drag speed that inertia will start from: a frame of 0.02 s moves it 20%
      // towards the latest speed, and one of 0.1 s or longer takes that speed whole.
      velocity_ = Vector2::Lerp(velocity_, moved, std::min(1.f, dt * 10));
    }
  }
  if (!SameBounds(view_bounds_, prev_view_bounds_) || !SameBounds(content_bounds_, prev_content_bounds_) ||
      !(c->anchoredPosition() == prev_position_)) {
    UpdateScrollbars(offset);
    // The handlers may destroy the scroll view; its memory stays until the end of the frame.
    on_value_changed_.Invoke(normalizedPosition());
    if (destroyed()) return;
    // Recorded after the handlers, so a move they make through set_normalizedPosition is not taken
    // for a new change in the next frame.
    UpdatePrevData();
  }
  UpdateScrollbarVisibility();
}

void ScrollRect::EnsureLayoutHasRebuilt() {
  // Forces a canvas update only until the first layout pass since enabling has finished, and not
  // from within a layout rebuild, which would start another one inside it.
  if (!has_rebuilt_layout_ && !CanvasUpdateRegistry::IsRebuildingLayout()) Canvas::ForceUpdateCanvases();
}

// --- scrollbars and layout ---------------------------------------------------------------------

void ScrollRect::UpdateScrollbars(Vector2 offset) {
  if (Scrollbar* h = h_scrollbar_.get()) {
    // The bar's size is the visible share of the content, made smaller while the content is pulled
    // past an edge: a view of 100 over content of 400 gives 0.25, and with an offset of 20 it
    // gives 80 / 400 = 0.2.
    const float size =
        content_bounds_.size.x > 0 ? Clamp01((view_bounds_.size.x - std::abs(offset.x)) / content_bounds_.size.x) : 1.f;
    h->set_size(size);
    h->set_value(horizontalNormalizedPosition());
  }
  if (Scrollbar* v = v_scrollbar_.get()) {
    const float size =
        content_bounds_.size.y > 0 ? Clamp01((view_bounds_.size.y - std::abs(offset.y)) / content_bounds_.size.y) : 1.f;
    v->set_size(size);
    v->set_value(verticalNormalizedPosition());
  }
}

void ScrollRect::UpdateScrollbarVisibility() {
  auto update = [](Scrollbar* bar, ScrollbarVisibility visibility, bool axisEnabled, bool needed) {
    if (bar == nullptr) return;
    // A permanent bar follows whether its axis scrolls; the other modes follow whether the content
    // is larger than the view.
    const bool shown = visibility == ScrollbarVisibility::Permanent ? axisEnabled : needed;
    if (bar->gameObject()->activeSelf() != shown) bar->gameObject()->SetActive(shown);
  };
  update(v_scrollbar_.get(), v_visibility_, vertical_, vScrollingNeeded());
  update(h_scrollbar_.get(), h_visibility_, horizontal_, hScrollingNeeded());
}

void ScrollRect::UpdateCachedData() {
  Transform* self = Component::transform();
  RectTransform* view = viewRect();
  auto* hRect = h_scrollbar_ ? dynamic_cast<RectTransform*>(h_scrollbar_->transform()) : nullptr;
  auto* vRect = v_scrollbar_ ? dynamic_cast<RectTransform*>(v_scrollbar_->transform()) : nullptr;
  // The expanding mode needs the viewport and the bar beside each other under the scroll view.
  const bool viewIsChild = view != nullptr && view->parent() == self;
  h_slider_expand_ = viewIsChild && hRect != nullptr && hRect->parent() == self &&
                     h_visibility_ == ScrollbarVisibility::AutoHideAndExpandViewport;
  v_slider_expand_ = viewIsChild && vRect != nullptr && vRect->parent() == self &&
                     v_visibility_ == ScrollbarVisibility::AutoHideAndExpandViewport;
  h_slider_height_ = hRect != nullptr ? hRect->rect().height : 0;
  v_slider_width_ = vRect != nullptr ? vRect->rect().width : 0;
}

void ScrollRect::SetLayoutHorizontal() {
  UpdateCachedData();
  RectTransform* view = viewRect();
  RectTransform* c = content_.get();
  // Without an expanding bar the view's rectangle is left as it was set up.
  if (view == nullptr || (!h_slider_expand_ && !v_slider_expand_)) return;
  // The content is laid out again before measuring because its size may depend on the view's, as
  // with wrapped text.
  auto measure = [&] {
    if (c != nullptr) LayoutRebuilder::ForceRebuildLayoutImmediate(c);
    RefreshViewBounds();
    content_bounds_ = GetBounds();
  };
  // The whole scroll view first: does the content fit without the bars?
  view->set_anchorMin({0, 0});
  view->set_anchorMax({1, 1});
  view->set_sizeDelta({0, 0});
  view->set_anchoredPosition({0, 0});
  measure();
  if (v_slider_expand_ && vScrollingNeeded()) {
    // A bar 20 wide with a spacing of 2 gives -22. Measured again afterwards, since narrower
    // content may have changed its size before the horizontal check.
    view->set_sizeDelta({-(v_slider_width_ + v_spacing_), view->sizeDelta().y});
    measure();
  }
  if (h_slider_expand_ && hScrollingNeeded()) {
    view->set_sizeDelta({view->sizeDelta().x, -(h_slider_height_ + h_spacing_)});
    RefreshViewBounds();
    content_bounds_ = GetBounds();
  }
  // The horizontal bar's room may make the vertical one needed after all.
  if (v_slider_expand_ && vScrollingNeeded() && view->sizeDelta().x == 0 && view->sizeDelta().y < 0)
    view->set_sizeDelta({-(v_slider_width_ + v_spacing_), view->sizeDelta().y});
}

void ScrollRect::SetLayoutVertical() {
  // Runs after SetLayoutHorizontal, whose expansion flags and bar sizes it uses to place the bars.
  UpdateScrollbarLayout();
  RefreshViewBounds();
  content_bounds_ = GetBounds();
}

void ScrollRect::UpdateScrollbarLayout() {
  // Stretches the horizontal bar along the view's width and ends it short of the vertical bar when
  // that one is needed, so they do not overlap in the corner. The values across the bar are kept;
  // the vertical bar is treated the same way below.
  if (v_slider_expand_ && h_scrollbar_) {
    if (auto* bar = dynamic_cast<RectTransform*>(h_scrollbar_->transform())) {
      bar->set_anchorMin({0, bar->anchorMin().y});
      bar->set_anchorMax({1, bar->anchorMax().y});
      bar->set_anchoredPosition({0, bar->anchoredPosition().y});
      bar->set_sizeDelta({vScrollingNeeded() ? -(v_slider_width_ + v_spacing_) : 0.f, bar->sizeDelta().y});
    }
  }
  if (h_slider_expand_ && v_scrollbar_) {
    if (auto* bar = dynamic_cast<RectTransform*>(v_scrollbar_->transform())) {
      bar->set_anchorMin({bar->anchorMin().x, 0});
      bar->set_anchorMax({bar->anchorMax().x, 1});
      bar->set_anchoredPosition({bar->anchoredPosition().x, 0});
      bar->set_sizeDelta({bar->sizeDelta().x, hScrollingNeeded() ? -(h_slider_height_ + h_spacing_) : 0.f});
    }
  }
}

void ScrollRect::Rebuild(CanvasUpdate executing) {
  if (executing == CanvasUpdate::Prelayout) UpdateCachedData();
  if (executing == CanvasUpdate::PostLayout) {
    UpdateBounds();
    UpdateScrollbars({});
    // Takes the laid-out state as the starting point, so the layout's own changes are not
    // announced as scrolling by the next LateUpdate.
    UpdatePrevData();
    has_rebuilt_layout_ = true;
  }
}

void ScrollRect::SetDirty() {
  if (!IsActive()) return;
  if (auto* rect = dynamic_cast<RectTransform*>(Component::transform())) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void ScrollRect::SetDirtyCaching() {
  if (!IsActive()) return;
  // Registers the scroll view itself, so that Rebuild runs and refreshes the cached bar data
  // before the layout.
  CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(this);
  SetDirty();
}

void ScrollRect::OnEnable() {
  Listen(h_scrollbar_.get(), 0, true);
  Listen(v_scrollbar_.get(), 1, true);
  CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(this);
  SetDirty();
}

void ScrollRect::OnDisable() {
  CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
  Listen(h_scrollbar_.get(), 0, false);
  Listen(v_scrollbar_.get(), 1, false);
  // A drag cut off by disabling must not go on when the scroll view is enabled again.
  dragging_ = false;
  // Makes the next use after enabling wait for a fresh layout.
  has_rebuilt_layout_ = false;
  velocity_ = {};
  // Marked directly, because SetDirty does nothing once IsActive is false.
  if (auto* rect = dynamic_cast<RectTransform*>(Component::transform())) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

}  // namespace engine

// The scroll view: a content rectangle moved inside a viewport (the view; the scroll view's own
// rectangle when it has none) by drags, the wheel, its scrollbars and code. List views and
// scroll extensions derive from it: the drag handlers, LateUpdate, SetContentAnchoredPosition,
// SetNormalizedPosition, Rebuild and StopMovement are virtual.
//
// Bounds. Every step works in the view's local space: V is the view's rectangle, C the content
// rectangle's corners brought into that space. Content smaller than the view along an axis
// counts as the view's size there, placed by the content's pivot (a short list stays where its
// pivot puts it). The offset O(d) is how far the content, moved by d, must move back to cover
// the view on each scrolled axis: view.min - content.min when the content's low edge lies
// inside the view, view.max - content.max when its high edge does, else 0 (and always 0 for
// Unrestricted); differences within 0.001 count as 0.
//
// Dynamics, per frame in LateUpdate, dt = the unscaled frame time (a frame of no time moves
// nothing):
//  - while dragged: content = start + (pointer - pointer at the drag's start), both in view
//    space; past the bounds an Elastic view adds the offset o = O(0) back, less the rubber band
//    r(o) = (1 - 1 / (|o| * 0.55 / v + 1)) * v * sign(o), v the view's size on that axis, so a
//    drag past the edge moves the content 55% as far at first and never more than the view's
//    size; a Clamped view adds o back whole (it never goes past its bounds);
//  - velocity while dragged (with inertia): v += (dp / dt - v) * min(1, 10 dt), dp the
//    content's movement in the frame;
//  - released, per axis: past the bounds of an Elastic view the content returns with a
//    critically damped spring, SmoothDamp(p, p + o, v, elasticity, dt) (engine/core/math.h):
//    back in about `elasticity` seconds, the spring's speed becoming the velocity (0 below 1
//    unit/s); otherwise with inertia v *= decelerationRate ^ dt (so v(t) = v0 * rate^t, at rest
//    below 1 unit/s after ln(v0) / ln(1/rate) seconds, having moved v0 dt q / (1 - q) with
//    q = rate^dt, about v0 / ln(1/rate)), then p += v dt; without inertia the content stops. A
//    Clamped view then adds O back.
//  - the wheel moves the content by scrollSensitivity units per step (y inverted; a one-axis
//    view takes the larger of the two), clamped views kept in bounds.
//
// Normalised position: per axis (view.min - content.min) / (content size - view size), 0 at
// the content's low edge (left, bottom), 1 at its high edge; content no larger than the view
// gives 0 or 1 by which side it lies on. Setting it moves the content there and stops that
// axis's velocity. The value-changed event reports it when the content, the view or their
// bounds changed in a frame. Scrollbars show it (their value, and the visible part as their
// size) and move the content when dragged; their visibility is Permanent (shown while the axis
// scrolls), AutoHide (shown only while the content is larger than the view) or
// AutoHideAndExpandViewport (AutoHide, and the viewport grows over the hidden bar: the
// viewport's rectangle then takes the whole scroll view less the shown bars and their
// spacing; the viewport and the bars must be children of the scroll view).
//
// A scroll view without content, or with a view of zero size, does nothing. Main thread only.
#pragma once

#include "engine/core/engine_event.h"
#include "engine/core/rect.h"
#include "engine/ui/canvas/canvas_update_registry.h"
#include "engine/ui/eventsystem/event_interfaces.h"
#include "engine/ui/layout/layout_interfaces.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/rect/ui_behaviour.h"

namespace engine {

class Scrollbar;

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public ICanvasElement,
                   public ILayoutElement,
                   public ILayoutGroup {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  enum class ScrollbarVisibility { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };
  class ScrollRectEvent : public EngineEvent<Vector2> {};

  RectTransform* content() const { return content_.get(); }
  void set_content(RectTransform* c) { content_ = c; }
  bool horizontal() const { return horizontal_; }
  void set_horizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void set_vertical(bool on) { vertical_ = on; }
  MovementType movementType() const { return movement_type_; }
  void set_movementType(MovementType t) { movement_type_ = t; }
  // Seconds the elastic return takes.
  float elasticity = 0.1f;
  bool inertia = true;
  // The share of the velocity left after one second.
  float decelerationRate = 0.135f;
  // Units the content moves per wheel step.
  float scrollSensitivity = 1;
  RectTransform* viewport() const { return viewport_.get(); }
  void set_viewport(RectTransform* v);
  Scrollbar* horizontalScrollbar() const;
  void set_horizontalScrollbar(Scrollbar* s);
  Scrollbar* verticalScrollbar() const;
  void set_verticalScrollbar(Scrollbar* s);
  ScrollbarVisibility horizontalScrollbarVisibility() const { return h_visibility_; }
  void set_horizontalScrollbarVisibility(ScrollbarVisibility v);
  ScrollbarVisibility verticalScrollbarVisibility() const { return v_visibility_; }
  void set_verticalScrollbarVisibility(ScrollbarVisibility v);
  // Space between the viewport and a bar in the expanding mode.
  float horizontalScrollbarSpacing() const { return h_spacing_; }
  void set_horizontalScrollbarSpacing(float s);
  float verticalScrollbarSpacing() const { return v_spacing_; }
  void set_verticalScrollbarSpacing(float s);
  ScrollRectEvent& onValueChanged() { return on_value_changed_; }

  // Content units per second.
  Vector2 velocity() const { return velocity_; }
  void set_velocity(Vector2 v) { velocity_ = v; }
  Vector2 normalizedPosition();
  void set_normalizedPosition(Vector2 v);
  float horizontalNormalizedPosition();
  void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition();
  void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
  // The view: the viewport, else the scroll view's own rectangle.
  RectTransform* viewRect() const;
  // Ends the motion (the velocity becomes 0).
  virtual void StopMovement();

  // A press stops the motion; a drag moves the content (left button only); the wheel scrolls.
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  // After layout (PostLayout) the bounds and scrollbars are brought up to date.
  void Rebuild(CanvasUpdate executing) override;
  Transform* transform() const override { return Component::transform(); }
  bool IsDestroyed() const override { return destroyed(); }

  // The scroll view has no layout sizes of its own.
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return -1; }
  float preferredWidth() const override { return -1; }
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return -1; }
  float preferredHeight() const override { return -1; }
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return -1; }
  // Sizes the viewport and the bars for the expanding mode.
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  // Active, and with content.
  bool IsActive() const override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override { SetDirty(); }

 protected:
  // Moves the content (only along the axes that scroll).
  virtual void SetContentAnchoredPosition(Vector2 position);
  // Moves the content to normalised position `value` along `axis` (0: x, 1: y).
  virtual void SetNormalizedPosition(float value, int axis);
  void UpdateBounds();
  void UpdatePrevData();
  // How far the content, moved by `delta`, must move back to cover the view (see above).
  Vector2 CalculateOffset(Vector2 delta) const;
  // The rubber band of an over-drag `overStretching` in a view of `viewSize` (see above).
  static float RubberDelta(float overStretching, float viewSize);
  // Lays the scroll view out again; with caching, its cached set-up is refreshed first.
  void SetDirty();
  void SetDirtyCaching();
  const Bounds& viewBounds() const { return view_bounds_; }
  const Bounds& contentBounds() const { return content_bounds_; }
  bool dragging() const { return dragging_; }

 private:
  Bounds GetBounds() const;
  void EnsureLayoutHasRebuilt();
  void UpdateCachedData();
  void UpdateScrollbars(Vector2 offset);
  void UpdateScrollbarVisibility();
  void UpdateScrollbarLayout();
  void RefreshViewBounds();
  bool hScrollingNeeded() const;
  bool vScrollingNeeded() const;
  void Listen(Scrollbar* bar, int axis, bool on);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  Ref<Scrollbar> h_scrollbar_;
  Ref<Scrollbar> v_scrollbar_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movement_type_ = MovementType::Elastic;
  ScrollbarVisibility h_visibility_ = ScrollbarVisibility::Permanent;
  ScrollbarVisibility v_visibility_ = ScrollbarVisibility::Permanent;
  float h_spacing_ = 0;
  float v_spacing_ = 0;
  ScrollRectEvent on_value_changed_;

  Vector2 velocity_;
  bool dragging_ = false;
  bool has_rebuilt_layout_ = false;
  Vector2 pointer_start_local_cursor_;
  Vector2 content_start_position_;
  Bounds view_bounds_;
  Bounds content_bounds_;
  Bounds prev_view_bounds_;
  Bounds prev_content_bounds_;
  Vector2 prev_position_;
  // The expanding mode's cached set-up (UpdateCachedData).
  bool h_slider_expand_ = false;
  bool v_slider_expand_ = false;
  float h_slider_height_ = 0;
  float v_slider_width_ = 0;
};

}  // namespace engine

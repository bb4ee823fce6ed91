/*
 * Computes a rectangle from the parent's rectangle, the anchors, the pivot and the size delta, and
 * caches it in rect_. The position is stored only as localPosition; the anchored position is its
 * offset from a reference point in the parent. Layout setters go through Change, which holds that
 * offset steady while the inputs change. Apply then hands a changed rectangle down to the
 * children, which repeat the process, and notifies the object's UI behaviours. A parent must store
 * its new rectangle before its children recompute.
 */
#include "engine/ui/rect/rect_transform.h"

#include "engine/core/component_cast.h"
#include "engine/core/log.h"
#include "engine/ui/rect/ui_behaviour.h"

namespace engine {

namespace {
Vector2 Flat(Vector3 v) { return {v.x, v.y}; }
}  // namespace

// Returns true when the value must be rejected. A NaN let through would spread to the children's
// rectangles and, never comparing equal, defeat the unchanged tests.
bool RectTransform::Refuse(const char* what, bool finite) {
  if (!finite) Debug::LogWarning(std::string("RectTransform: a non-finite ") + what + " was refused");
  return !finite;
}

// With no parent, or a parent without a rectangle, the result is empty: anchors then add nothing
// and the size equals the size delta.
Rect RectTransform::ParentRect() const {
  const auto* p = ComponentCast<RectTransform>(parent());
  return p ? p->rect_ : Rect{};
}

// The pivot picks the point between the anchors. For a parent spanning x from -100 to 100, anchors
// 0 and 1 and pivot 0.25 give -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  const Vector2 anchor = anchor_min_ + Vector2::Scale(anchor_max_ - anchor_min_, pivot_);
  return parentRect.position() + Vector2::Scale(parentRect.size(), anchor);
}

// The origin is the pivot. A parent 200 wide with anchors 0.25 and 0.75 and a size delta of 20
// gives 200 * 0.5 + 20 = 120; pivot 0.5 then spans -60 to 60.
Rect RectTransform::ComputeRect(const Rect& parentRect) const {
  const Vector2 size = Vector2::Scale(parentRect.size(), anchor_max_ - anchor_min_) + size_delta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

template <class F>
void RectTransform::Change(F&& mutate) {
  const Rect parentRect = ParentRect();
  // The offset must be measured before `mutate` moves the reference point. Moving both x anchors
  // from 0 to 1 in a parent 200 wide shifts localPosition.x by 200 and leaves the anchored
  // position as it was. `mutate` may adjust the offset itself.
  Vector2 kept = Flat(localPosition) - AnchorReference(parentRect);
  const Rect oldRect = rect_;
  mutate(kept);
  const Vector2 at = AnchorReference(parentRect) + kept;
  localPosition.x = at.x;
  localPosition.y = at.y;
  rect_ = ComputeRect(parentRect);
  Apply(oldRect);
}

void RectTransform::ParentChanged(bool worldPlacementKept) {
  // When world placement is kept, localPosition stands and the anchored position takes up the
  // difference. Otherwise the kept offset is applied to the new parent's reference point.
  if (!worldPlacementKept) {
    const Vector2 at = AnchorReference(ParentRect()) + kept_anchored_;
    localPosition.x = at.x;
    localPosition.y = at.y;
  }
  Refresh();
}

void RectTransform::Refresh() {
  const Rect oldRect = rect_;
  rect_ = ComputeRect(ParentRect());
  Apply(oldRect);
}

void RectTransform::ParentRectChanged(const Rect& oldParent) {
  // The parent's rect_ is already the new one, so the offset can only be recovered from the old
  // rectangle passed in.
  const Vector2 kept = Flat(localPosition) - AnchorReference(oldParent);
  const Rect oldRect = rect_;
  const Rect parentRect = ParentRect();
  const Vector2 at = AnchorReference(parentRect) + kept;
  localPosition.x = at.x;
  localPosition.y = at.y;
  rect_ = ComputeRect(parentRect);
  Apply(oldRect);
}

void RectTransform::Apply(const Rect& oldRect) {
  // This ends the descent where nothing changed. A pivot change alone still passes, as it moves
  // the rectangle's origin and so the children's reference points.
  if (rect_ == oldRect) return;
  for (Transform* child : children())
    if (auto* rt = ComponentCast<RectTransform>(child)) rt->ParentRectChanged(oldRect);
  // Comes after the children, so behaviours on this object see the rectangles below already
  // updated.
  NotifyDimensionsChanged();
}

void RectTransform::NotifyDimensionsChanged() {
  GameObject* go = gameObject();
  if (go == nullptr || !go->activeInHierarchy()) return;
  const auto& list = go->components();
  // Walks by index and reads the size each time, since a callback may add components.
  for (size_t i = 0; i < list.size(); ++i)
    if (auto* ui = ComponentCast<UIBehaviour>(list[i].get()); ui != nullptr && !ui->destroyed())
      ui->OnRectTransformDimensionsChange();
}

void RectTransform::set_anchorMin(Vector2 v) {
  if (Refuse("anchorMin", v.finite()) || v == anchor_min_) return;
  Change([&](Vector2&) { anchor_min_ = v; });
}

void RectTransform::set_anchorMax(Vector2 v) {
  if (Refuse("anchorMax", v.finite()) || v == anchor_max_) return;
  Change([&](Vector2&) { anchor_max_ = v; });
}

void RectTransform::set_pivot(Vector2 v) {
  if (Refuse("pivot", v.finite()) || v == pivot_) return;
  // The anchored position is kept, so the rectangle itself shifts: at width 100, going from pivot
  // 0 to 0.5 changes its x span from 0 to 100 into -50 to 50.
  Change([&](Vector2&) { pivot_ = v; });
}

void RectTransform::set_sizeDelta(Vector2 v) {
  if (Refuse("sizeDelta", v.finite()) || v == size_delta_) return;
  Change([&](Vector2&) { size_delta_ = v; });
}

Vector2 RectTransform::anchoredPosition() const { return Flat(localPosition) - AnchorReference(ParentRect()); }

// Only the position moves. The rectangle is relative to the pivot and stays equal, so neither
// children nor behaviours are told.
void RectTransform::set_anchoredPosition(Vector2 v) {
  if (Refuse("anchoredPosition", v.finite())) return;
  const Vector2 at = AnchorReference(ParentRect()) + v;
  localPosition.x = at.x;
  localPosition.y = at.y;
}

Vector3 RectTransform::anchoredPosition3D() const {
  const Vector2 a = anchoredPosition();
  return {a.x, a.y, localPosition.z};
}

void RectTransform::set_anchoredPosition3D(Vector3 v) {
  // All three components are checked before any is written, so a bad z cannot leave x and y half
  // applied.
  if (Refuse("anchoredPosition3D", v.finite())) return;
  set_anchoredPosition({v.x, v.y});
  localPosition.z = v.z;
}

// The lower left corner measured from the lower left anchor. Anchored x 10, size delta 40 and
// pivot 0.5 give 10 - 20 = -10, and offsetMax gives 30.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(size_delta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(size_delta_, Vector2{1, 1} - pivot_);
}

void RectTransform::set_offsetMin(Vector2 v) {
  if (Refuse("offsetMin", v.finite())) return;
  const Vector2 move = v - offsetMin();
  // The opposite edge must stay put, so size and position change together. Continuing that
  // example, -5 is a move of 5: the size delta becomes 35 and the position 12.5, which leaves
  // offsetMax at 12.5 + 17.5 = 30.
  Change([&](Vector2& kept) {
    size_delta_ = size_delta_ - move;
    kept = kept + Vector2::Scale(move, Vector2{1, 1} - pivot_);
  });
}

void RectTransform::set_offsetMax(Vector2 v) {
  if (Refuse("offsetMax", v.finite())) return;
  const Vector2 move = v - offsetMax();
  // The mirror case: raising offsetMax from 30 to 40 gives size delta 50 and position 15, so
  // offsetMin remains 15 - 25 = -10.
  Change([&](Vector2& kept) {
    size_delta_ = size_delta_ + move;
    kept = kept + Vector2::Scale(move, pivot_);
  });
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const {
  const float x0 = rect_.xMin(), y0 = rect_.yMin(), x1 = rect_.xMax(), y1 = rect_.yMax();
  // Lower left, upper left, upper right, lower right.
  corners = {Vector3{x0, y0, 0}, Vector3{x0, y1, 0}, Vector3{x1, y1, 0}, Vector3{x1, y0, 0}};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
  GetLocalCorners(corners);
  const Matrix4x4 m = localToWorldMatrix();
  for (Vector3& c : corners) c = m.MultiplyPoint3x4(c);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  if (Refuse("size", std::isfinite(size))) return;
  const int a = static_cast<int>(axis);
  const Vector2 parentSize = ParentRect().size();
  Vector2 delta = size_delta_;
  // The part of the size that the anchors supply. With a parent 200 wide and anchors 0.25 and 0.75
  // it is 100, so a wanted size of 120 needs a delta of 20.
  const float stretch =
      a == 0 ? parentSize.x * (anchor_max_.x - anchor_min_.x) : parentSize.y * (anchor_max_.y - anchor_min_.y);
  (a == 0 ? delta.x : delta.y) = size - stretch;
  set_sizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  if (Refuse("inset or size", std::isfinite(inset) && std::isfinite(size))) return;
  const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  const float anchor = fromEnd ? 1.f : 0.f;
  Change([&](Vector2& kept) {
    float& aMin = vertical ? anchor_min_.y : anchor_min_.x;
    float& aMax = vertical ? anchor_max_.y : anchor_max_.x;
    float& delta = vertical ? size_delta_.y : size_delta_.x;
    float& position = vertical ? kept.y : kept.x;
    const float pivot = vertical ? pivot_.y : pivot_.x;
    // Both anchors meet at the chosen edge, so the size no longer depends on the parent and the
    // delta is the size itself.
    aMin = aMax = anchor;
    delta = size;
    // Places the pivot so that the near side lies `inset` from the edge. Inset 10, size 50 and
    // pivot 0.5 give 35 from the left, or -35 from the right, where the rectangle spans -60 to
    // -10.
    position = fromEnd ? -inset - size * (1 - pivot) : inset + size * pivot;
  });
}

}  // namespace engine

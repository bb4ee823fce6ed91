// The transform kind of the canvas UI: a rectangle placed relative to its parent's rectangle.
// Anchors (fractions of the parent's rectangle) fix a reference area; the size delta adds to
// it, the pivot (a fraction of the rectangle) is the point the transform's position places, and
// the anchored position is the pivot's offset from the anchor reference point. Its rectangle is
// kept up to date as the parent's changes; the components of its object hear of every change
// through UIBehaviour::OnRectTransformDimensionsChange. A parent that is no RectTransform counts
// as a rectangle of size zero. A RectTransform keeps its anchored position when it gets
// another parent without keeping its world placement; when it takes the place of an object's
// transform, that transform's local x and y become its anchored position. Non-finite values are
// refused (logged) and change nothing. Main thread only.
#pragma once

#include <array>

#include "engine/core/gameobject.h"
#include "engine/core/math.h"
#include "engine/core/rect.h"

namespace engine {

class RectTransform final : public Transform {
 public:
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform() = default;

  Vector2 anchorMin() const { return anchor_min_; }
  void set_anchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchor_max_; }
  void set_anchorMax(Vector2 v);
  Vector2 pivot() const { return pivot_; }
  void set_pivot(Vector2 v);
  Vector2 sizeDelta() const { return size_delta_; }
  void set_sizeDelta(Vector2 v);
  Vector2 anchoredPosition() const;
  void set_anchoredPosition(Vector2 v);
  Vector3 anchoredPosition3D() const;
  void set_anchoredPosition3D(Vector3 v);
  // The lower-left and upper-right corners relative to their anchors.
  Vector2 offsetMin() const;
  void set_offsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void set_offsetMax(Vector2 v);

  // The rectangle in local space (its position is the lower-left corner relative to the pivot).
  const Rect& rect() const { return rect_; }
  // Corners in local and in world space, in the order bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(std::array<Vector3, 4>& corners) const;
  void GetWorldCorners(std::array<Vector3, 4>& corners) const;

  // Sets the size along an axis, keeping the anchors (the size delta absorbs the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the rectangle to one edge of the parent, `inset` away from it, `size` across.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Recomputes the rectangle from the parent's (normally automatic).
  void ForceUpdateRectTransforms() { Refresh(); }

 protected:
  void ParentChanging() override { kept_anchored_ = anchoredPosition(); }
  void ParentChanged(bool worldPlacementKept) override;

 private:
  // The parent's rectangle (zero without a RectTransform parent).
  Rect ParentRect() const;
  // Where the pivot sits, in the parent's space, for an anchored position of zero.
  Vector2 AnchorReference(const Rect& parentRect) const;
  Rect ComputeRect(const Rect& parentRect) const;
  // Applies a change of the settings: keeps the anchored position, updates the rectangle and
  // tells everyone concerned.
  template <class F>
  void Change(F&& mutate);
  void Refresh();
  // The parent's rectangle went from `oldParent` to the current one.
  void ParentRectChanged(const Rect& oldParent);
  void Apply(const Rect& oldRect);
  void NotifyDimensionsChanged();
  static bool Refuse(const char* what, bool finite);

  Vector2 anchor_min_{0.5f, 0.5f};
  Vector2 anchor_max_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 size_delta_{100, 100};
  Rect rect_{-50, -50, 100, 100};
  Vector2 kept_anchored_;  // across a change of parent
};

}  // namespace engine

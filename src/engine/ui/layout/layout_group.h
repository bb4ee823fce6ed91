// The base of layout groups: arranges the active children of its rectangle (those that do not
// ignore layout) inside its padding, aligned by childAlignment where they do not fill it, and
// reports the sizes it needs as a layout element. Any change of its settings, its children or
// its rectangle queues a layout rebuild. Main thread only.
#pragma once

#include <vector>

#include "engine/core/rect.h"
#include "engine/ui/layout/layout_interfaces.h"
#include "engine/ui/layout/text_anchor.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/rect/ui_behaviour.h"

namespace engine {

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
 public:
  const RectOffset& padding() const { return padding_; }
  void set_padding(RectOffset p);
  TextAnchor childAlignment() const { return child_alignment_; }
  void set_childAlignment(TextAnchor a);

  // Collects the children to arrange; groups add their horizontal sizes.
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override = 0;
  float minWidth() const override { return total_min_[0]; }
  float preferredWidth() const override { return total_preferred_[0]; }
  float flexibleWidth() const override { return total_flexible_[0]; }
  float minHeight() const override { return total_min_[1]; }
  float preferredHeight() const override { return total_preferred_[1]; }
  float flexibleHeight() const override { return total_flexible_[1]; }
  int layoutPriority() const override { return 0; }

  RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
  // The children arranged by the last input pass.
  const std::vector<RectTransform*>& rectChildren() const { return rect_children_; }

  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnRectTransformDimensionsChange() override { SetDirty(); }
  void OnTransformChildrenChanged() override { SetDirty(); }
  void OnDidApplyAnimationProperties() override { SetDirty(); }

 protected:
  // Queues a layout rebuild of the group (when it is active).
  void SetDirty();
  template <class V>
  void SetProperty(V& field, V value) {
    if (field == value) return;
    field = value;
    SetDirty();
  }

  float GetTotalMinSize(int axis) const { return total_min_[axis]; }
  float GetTotalPreferredSize(int axis) const { return total_preferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return total_flexible_[axis]; }
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  // Where content of `requiredSpaceWithoutPadding` starts along the axis, by the alignment.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // 0, 0.5 or 1: the alignment's fraction along the axis (0 = left or top).
  float GetAlignmentOnAxis(int axis) const;
  // Places a child `pos` from the left (axis 0) or top (axis 1) edge, `size` across (scaled by
  // `scale` where it takes room); without a size the child keeps its own.
  static void SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float size, float scale);
  static void SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float scale);

 private:
  RectOffset padding_;
  TextAnchor child_alignment_ = TextAnchor::UpperLeft;
  float total_min_[2] = {0, 0};
  float total_preferred_[2] = {0, 0};
  float total_flexible_[2] = {0, 0};
  std::vector<RectTransform*> rect_children_;
};

}  // namespace engine

/*
 * Works out and applies row and column layouts with one shared pair of methods, told by
 * `isVertical` which way the group runs. CalcAlongAxis adds up the children's sizes and stores the
 * group's totals; SetChildrenAlongAxis later reads those totals back to share out the real size,
 * so the calculation for an axis has to come before its layout. Both take child sizes from
 * GetChildSizes, which keeps the two steps in agreement.
 */
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/layout/layout_utility.h"

namespace engine {

namespace {
float Along(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
float Along(Vector3 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

// A value that is not finite is ignored and the field keeps its old one.
void HorizontalOrVerticalLayoutGroup::SetFinite(float& field, float v) {
  if (std::isfinite(v)) SetProperty(field, v);
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child,
                                                                                           int axis) const {
  ChildSizes s{};
  if (control_[axis]) {
    s.min = LayoutUtility::GetMinSize(&child, axis);
    s.preferred = LayoutUtility::GetPreferredSize(&child, axis);
    s.flexible = LayoutUtility::GetFlexibleSize(&child, axis);
  } else {
    // With equal minimum and preferred sizes, only a flexible share can make the child's slot
    // larger than the child.
    s.min = s.preferred = Along(child.sizeDelta(), axis);
    s.flexible = 0;
  }
  // Raises the weight to at least 1; a child that reports more keeps its larger share. This also
  // holds on an axis the group does not control, where the slot grows but the child does not.
  if (force_expand_[axis]) s.flexible = std::max(s.flexible, 1.f);
  return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float padding = static_cast<float>(axis == 0 ? this->padding().horizontal() : this->padding().vertical());
  // True when the axis runs across the group: width in a column, height in a row.
  const bool across = isVertical != (axis == 1);
  float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
  for (RectTransform* child : rectChildren()) {
    ChildSizes s = GetChildSizes(*child, axis);
    if (scale_[axis]) {
      const float k = Along(child->localScale, axis);
      s = {s.min * k, s.preferred * k, s.flexible * k};
    }
    // Across, the largest child decides; along, the sizes add up. With padding 10, spacing 5 and
    // preferred sizes 50 and 70, that is 80 across and 10 + 55 + 75 - 5 = 135 along.
    if (across) {
      totalMin = std::max(s.min + padding, totalMin);
      totalPreferred = std::max(s.preferred + padding, totalPreferred);
      totalFlexible = std::max(s.flexible, totalFlexible);
    } else {
      totalMin += s.min + spacing_;
      totalPreferred += s.preferred + spacing_;
      totalFlexible += s.flexible;
    }
  }
  // Every child added a gap, so the last one is taken off; an empty group added none and keeps its
  // bare padding.
  if (!across && !rectChildren().empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const RectTransform* self = rectTransform();
  if (self == nullptr) return;
  const float size = Along(self->rect().size(), axis);
  const bool across = isVertical != (axis == 1);
  const float padding = static_cast<float>(axis == 0 ? this->padding().horizontal() : this->padding().vertical());
  const float alignment = GetAlignmentOnAxis(axis);
  const auto& children = rectChildren();

  if (across) {
    const float inner = size - padding;
    for (RectTransform* child : children) {
      // In a group of 200 with padding 20, a child with minimum 50 and preferred 100 gets 100, or
      // 180 when flexible. It never gets less than its minimum, even if that overflows the group.
      // The inner std::max keeps the upper bound from falling below the lower one, as std::clamp
      // requires.
      const ChildSizes s = GetChildSizes(*child, axis);
      const float k = scale_[axis] ? Along(child->localScale, axis) : 1.f;
      const float room =
          std::clamp(inner, s.min, s.flexible > 0 ? std::max(s.min, size) : std::max(s.min, s.preferred));
      const float start = GetStartOffset(axis, room * k);
      if (control_[axis]) {
        SetChildAlongAxisWithScale(*child, axis, start, room, k);
      } else {
        // The child keeps its size, and the alignment decides how much of the spare room lies
        // before it.
        const float inCell = (room - Along(child->sizeDelta(), axis)) * alignment;
        SetChildAlongAxisWithScale(*child, axis, start + inCell, k);
      }
    }
    return;
  }

  float pos = static_cast<float>(axis == 0 ? this->padding().left : this->padding().top);
  const float totalPreferred = GetTotalPreferredSize(axis), totalMin = GetTotalMinSize(axis);
  const float totalFlexible = GetTotalFlexibleSize(axis);
  float perFlexible = 0;
  const float surplus = size - totalPreferred;
  if (surplus > 0) {
    if (totalFlexible == 0) {
      // No child can take the surplus, so the whole run is aligned instead. The total includes the
      // padding, which is taken off to leave the size of the children and gaps.
      pos = GetStartOffset(axis, totalPreferred - padding);
    } else if (totalFlexible > 0) {
      // Room per unit of flexible size: a surplus of 60 over weights 1 and 2 gives 20 a unit, so
      // 20 and 40.
      perFlexible = surplus / totalFlexible;
    }
  }
  // Between the minimum and the preferred sizes the room is shared out in proportion.
  const float towardsPreferred =
      totalMin != totalPreferred ? std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.f, 1.f) : 0.f;
  const size_t count = children.size();
  for (size_t n = 0; n < count; ++n) {
    // Reversing changes which child takes each slot, while the slots still run from the left or
    // top.
    RectTransform* child = children[reverse_ ? count - 1 - n : n];
    const ChildSizes s = GetChildSizes(*child, axis);
    const float k = scale_[axis] ? Along(child->localScale, axis) : 1.f;
    // With totals of 100 and 200 and a group size of 150 the factor is 0.5, so a child between 40
    // and 80 gets 60. Flexible room comes on top only when there is a surplus.
    const float childSize = s.min + (s.preferred - s.min) * towardsPreferred + s.flexible * perFlexible;
    if (control_[axis]) {
      SetChildAlongAxisWithScale(*child, axis, pos, childSize, k);
    } else {
      const float inCell = (childSize - Along(child->sizeDelta(), axis)) * alignment;
      SetChildAlongAxisWithScale(*child, axis, pos + inCell, k);
    }
    // Steps by the scaled slot, not the child's own size, to match the totals, which were summed
    // with the same scale.
    pos += childSize * k + spacing_;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // The base class's pass runs before CalcAlongAxis walks the children.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  // Width runs across a column, so the widest child sets it.
  CalcAlongAxis(0, true);
}

}  // namespace engine

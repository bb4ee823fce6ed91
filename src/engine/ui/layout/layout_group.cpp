/*
 * Gives layout groups their shared arithmetic. The horizontal input pass gathers the children to
 * arrange, the totals are stored per axis, and the placing helpers turn a position and size into
 * anchors, sizeDelta and anchored position. Axis 0 is horizontal and 1 vertical throughout.
 */
#include "engine/ui/layout/layout_group.h"

#include "engine/core/component_cast.h"
#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/layout/layout_utility.h"

namespace engine {

void LayoutGroup::set_padding(RectOffset p) { SetProperty(padding_, p); }
void LayoutGroup::set_childAlignment(TextAnchor a) { SetProperty(child_alignment_, a); }

void LayoutGroup::SetDirty() {
  if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  // The list is refilled only in this pass, so it stays as collected here until the next
  // horizontal pass.
  rect_children_.clear();
  for (Transform* child : transform()->children()) {
    auto* rect = ComponentCast<RectTransform>(child);
    if (rect == nullptr || !rect->gameObject()->activeInHierarchy() || LayoutUtility::IgnoresLayout(rect)) continue;
    rect_children_.push_back(rect);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  // The axis indexes two-element arrays directly, so it must be 0 or 1.
  total_min_[axis] = totalMin;
  total_preferred_[axis] = totalPreferred;
  total_flexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  // Relies on TextAnchor counting in rows of three: LowerCenter is 7, so 7 % 3 = 1 gives 0.5
  // across and 7 / 3 = 2 gives 1 down.
  const int a = static_cast<int>(child_alignment_);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float padding = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  const RectTransform* rt = rectTransform();
  const float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0;
  // With 200 available, 100 required, 30 of padding (10 of it left) and centre alignment, the
  // surplus is 70 and the start 10 + 35 = 45. Content that is too large makes the surplus
  // negative, so centred content then starts before the padding edge.
  const float surplus = available - (requiredSpaceWithoutPadding + padding);
  return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float size, float scale) {
  Vector2 anchorMin = child.anchorMin(), anchorMax = child.anchorMax(), delta = child.sizeDelta();
  (axis == 0 ? anchorMin.x : anchorMin.y) = axis == 0 ? 0.f : 1.f;
  (axis == 0 ? anchorMax.x : anchorMax.y) = axis == 0 ? 0.f : 1.f;
  (axis == 0 ? delta.x : delta.y) = size;
  child.set_anchorMin(anchorMin);
  child.set_anchorMax(anchorMax);
  child.set_sizeDelta(delta);
  // Only this axis is replaced below; the other keeps its value.
  Vector2 at = child.anchoredPosition();
  // For pos 10, size 100, scale 1 and a pivot of 0.25, x becomes 10 + 25 = 35, while y becomes -10
  // - 75 = -85, because the pivot is measured from the bottom.
  const float pivot = axis == 0 ? child.pivot().x : child.pivot().y;
  // Horizontal positions run right from the left edge, vertical ones down from the top.
  (axis == 0 ? at.x : at.y) = axis == 0 ? pos + size * pivot * scale : -pos - size * (1 - pivot) * scale;
  child.set_anchoredPosition(at);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float scale) {
  SetChildAlongAxisWithScale(child, axis, pos, axis == 0 ? child.sizeDelta().x : child.sizeDelta().y, scale);
}

}  // namespace engine

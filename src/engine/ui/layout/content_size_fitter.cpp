/*
 * Sets the size of its own rectangle from the sizes LayoutUtility reports for it, one axis per
 * layout pass. Changing a fit mode only marks the rectangle for a rebuild; the new size comes when
 * the layout calls Fit.
 */
#include "engine/ui/layout/content_size_fitter.h"

#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/layout/layout_utility.h"

namespace engine {

void ContentSizeFitter::set_horizontalFit(FitMode m) {
  // An unchanged mode must not cause another rebuild.
  if (m == horizontal_) return;
  horizontal_ = m;
  SetDirty();
}

void ContentSizeFitter::set_verticalFit(FitMode m) {
  if (m == vertical_) return;
  vertical_ = m;
  SetDirty();
}

void ContentSizeFitter::SetDirty() {
  if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}

// Axis 0 is horizontal, anything else vertical.
void ContentSizeFitter::Fit(int axis) {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  const FitMode mode = axis == 0 ? horizontal_ : vertical_;
  if (rt == nullptr || mode == FitMode::Unconstrained) return;
  const float size =
      mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine

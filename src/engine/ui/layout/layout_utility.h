// The layout sizes of a rectangle, as the layout elements on its object report them: among the
// enabled elements with an opinion (a value of 0 or more), those of the highest priority count,
// and of them the largest value. Preferred sizes are at least the minimum ones. Main thread only.
#pragma once

#include <functional>

#include "engine/ui/layout/layout_interfaces.h"
#include "engine/ui/rect/rect_transform.h"

namespace engine {

struct LayoutUtility {
  static float GetMinSize(const RectTransform* rect, int axis);
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  static float GetMinWidth(const RectTransform* rect);
  static float GetPreferredWidth(const RectTransform* rect);
  static float GetFlexibleWidth(const RectTransform* rect);
  static float GetMinHeight(const RectTransform* rect);
  static float GetPreferredHeight(const RectTransform* rect);
  static float GetFlexibleHeight(const RectTransform* rect);
  // The value of `property` that wins on the object, or `defaultValue`; `source` (may be null)
  // gets the winning element.
  static float GetLayoutProperty(const RectTransform* rect, const std::function<float(const ILayoutElement&)>& property,
                                 float defaultValue, const ILayoutElement** source = nullptr);
  // Whether the object's layout elements ask their parent group to leave it out.
  static bool IgnoresLayout(const RectTransform* rect);
};

}  // namespace engine

// The clip rectangle of nested rectangle masks: the overlap of their rectangles in the root
// canvas's space. Main thread only.
#pragma once

#include <vector>

#include "engine/core/rect.h"

namespace engine {

class RectMask2D;

struct Clipping {
  // The overlap of the masks' canvas rectangles; `validRect` false (and an empty rect) when
  // there are none or they do not overlap.
  static Rect FindCullAndClipWorldRect(const std::vector<RectMask2D*>& rectMaskParents, bool& validRect);
};

}  // namespace engine

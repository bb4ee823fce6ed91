/*
 * Intersects the canvas rectangles of nested masks one after another, keeping the larger minimum
 * and the smaller maximum on each axis.
 */
#include "engine/ui/masks/clipping.h"

#include <algorithm>

#include "engine/ui/masks/rect_mask_2d.h"

namespace engine {

Rect Clipping::FindCullAndClipWorldRect(const std::vector<RectMask2D*>& rectMaskParents, bool& validRect) {
  validRect = false;
  if (rectMaskParents.empty()) return {};
  Rect overlap = rectMaskParents.front()->canvasRect();
  for (size_t i = 1; i < rectMaskParents.size(); ++i) {
    const Rect r = rectMaskParents[i]->canvasRect();
    overlap = Rect::MinMaxRect(std::max(overlap.xMin(), r.xMin()), std::max(overlap.yMin(), r.yMin()),
                               std::min(overlap.xMax(), r.xMax()), std::min(overlap.yMax(), r.yMax()));
  }
  // Spans 0 to 100 and 150 to 200 give a width of 100 - 150 = -50; rectangles that only touch give
  // 0. Both are invalid.
  if (!(overlap.width > 0 && overlap.height > 0)) return {};
  validRect = true;
  return overlap;
}

}  // namespace engine

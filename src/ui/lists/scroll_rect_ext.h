// A scroll view that hands a drag across its own axis on to the drag receivers above it, so
// that a horizontal list inside a vertical page still lets the page scroll (and the other way
// round). The direction is judged once, from the first movement of the drag; a view that
// scrolls both ways keeps every drag. Configured on templates; no script binding. Main thread
// only.
#pragma once

#include "engine/ui/controls/scroll_rect.h"

namespace qv::QuorvanUI {

class ScrollRectExt : public engine::ScrollRect {
 public:
  // The current drag is being passed to the ancestors.
  bool routeToParent = false;

  // Told to the ancestors' receivers first, then handled here.
  void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  // Ends the drag where it went, then clears routeToParent.
  void OnEndDrag(engine::PointerEventData& eventData) override;
};

}  // namespace qv::QuorvanUI

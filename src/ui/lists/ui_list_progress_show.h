// A layout-tuning aid: logs the scroll view's horizontal position and its vertical progress
// from the top as a warning every frame. Configured on templates; no script binding. Main thread
// only.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/controls/scroll_rect.h"

namespace qv::QuorvanUI {

class UIListProgressShow : public engine::Behaviour {
 public:
  // The scroll view of its object, taken when it starts.
  engine::Ref<engine::ScrollRect> scrollRect;

  void Start() override { scrollRect = gameObject()->GetComponent<engine::ScrollRect>(); }
  void Update() override;
};

}  // namespace qv::QuorvanUI

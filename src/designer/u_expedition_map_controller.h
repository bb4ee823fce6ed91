// Scrolls a scroll view to the stored progress of a map layer: a normalised position in [0, 1]
// along the way the view scrolls (vertically when it does, else horizontally). Main thread only.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/controls/scroll_rect.h"

namespace qv {

class UExpeditionMapController : public engine::Behaviour {
 public:
  // The scroll view on that object (none when it has none).
  void SetScrollRect(engine::GameObject* gameObject);
  // The progress of `layer`; -1 outside the capacity or the stored progresses.
  float GetLayerProgress(int layer) const;
  // Scrolls to the layer's progress; nothing without a scroll view or for a progress outside [0, 1].
  void MoveToLayer(int layer);

  engine::ScrollRect* ScrollRect() const { return _scrollRect.get(); }
  void set_ScrollRect(engine::ScrollRect* s) { _scrollRect = s; }
  int LayersCapacity() const { return _layersCapacity; }
  void set_LayersCapacity(int capacity) { _layersCapacity = capacity; }
  // Callers fill the list through this.
  std::vector<float>& LayersProgress() { return _layersProgress; }

 private:
  engine::Ref<engine::ScrollRect> _scrollRect;
  int _layersCapacity = 0;
  std::vector<float> _layersProgress;
};

}  // namespace qv

// Sizes a container along one axis from a base size plus the measures of a list of children,
// never below a minimum. A child is measured by its layout group's padding and spacing, its own
// size, or its text's current size (see Measure). Main thread only.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/rect/rect_transform.h"

namespace qv {

class UIContentSizeFitter : public engine::Behaviour {
 public:
  // Takes the container's rectangle; a base size of -1 becomes the container's own measure.
  void Awake() override;
  // The container's size along the axis becomes max(base + the children's measures, minimum).
  void SetLayout();
  // An object's measure along the fitter's axis (0 for a missing or inactive one).
  float Measure(engine::GameObject* go) const;

  bool _isVertical = true;
  float _baseSize = 0;
  float _minSize = 0;
  std::vector<engine::Ref<engine::GameObject>> _sizeChildList;
  // One entry per listed child, filled when created; not used for sizing.
  std::vector<float> _maxSizeList;

 private:
  engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace qv

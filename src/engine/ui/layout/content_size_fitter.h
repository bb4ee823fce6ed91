// Sizes its own rectangle to the minimum or preferred size its layout elements report, per
// axis (unconstrained leaves that axis alone), keeping the current anchors. Main thread only.
#pragma once

#include "engine/ui/layout/layout_interfaces.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/rect/ui_behaviour.h"

namespace engine {

class ContentSizeFitter final : public UIBehaviour, public ILayoutSelfController {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  FitMode horizontalFit() const { return horizontal_; }
  void set_horizontalFit(FitMode m);
  FitMode verticalFit() const { return vertical_; }
  void set_verticalFit(FitMode m);

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }

  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnRectTransformDimensionsChange() override { SetDirty(); }

 private:
  void Fit(int axis);
  void SetDirty();
  FitMode horizontal_ = FitMode::Unconstrained;
  FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace engine

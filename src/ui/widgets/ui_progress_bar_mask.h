// Shows a progress value by sliding a rectangular clipping mask over a bar image while the image
// stays in place, and moves an optional light object to the bar's end. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/images/image.h"
#include "engine/ui/masks/rect_mask_2d.h"

namespace qv::QuorvanUI {

class UIProgressBarMask : public engine::Behaviour {
 public:
  float percent() const { return _percent; }
  // Stores the value, then places mask, image and light; without an image or mask logs the
  // error "Image or Mask is null".
  void set_percent(float value);

  engine::Ref<engine::Image> image;
  bool rightToLeft = false;
  engine::Ref<engine::RectMask2D> mask;
  engine::Ref<engine::GameObject> light;
  float _percent = 1;
};

}  // namespace qv::QuorvanUI

// Screen fitting for content laid out for a 1920 x 1080 landscape design, applied once when the
// component is created: OrthoCameraFitting widens the orthographic camera of its object on
// screens narrower than 16:9; UIWidthFit scales its object by the screen's aspect ratio.
// Main thread only.
#pragma once

#include "engine/core/component.h"

namespace qv {

class OrthoCameraFitting : public engine::Behaviour {
 public:
  void Awake() override;

  float DefaultWidth = 1920;
  float DefaultHeight = 1080;
};

class UIWidthFit : public engine::Behaviour {
 public:
  void Awake() override;

  float width = 1920;  // not used by the computation
};

}  // namespace qv

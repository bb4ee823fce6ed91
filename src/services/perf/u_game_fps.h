// Frame-rate counter: counts frames over at least FPSMeasuringDelta seconds of unscaled time
// and then updates FPS. Main thread only.
#pragma once

#include "engine/core/component.h"

namespace qv {

class UGameFPS : public engine::Behaviour {
 public:
  // Seconds of unscaled time per measurement (set in the editor).
  float FPSMeasuringDelta = 0.5f;
  // Frames per second of the last completed measurement.
  float FPS = 0;

  void Start() override { timePassed_ = 0; }
  void Update() override;

 private:
  float timePassed_ = 0;
  int frameCount_ = 0;
};

}  // namespace qv

#include "services/perf/u_game_fps.h"

#include "engine/core/engine.h"
#include "engine/core/facades.h"

namespace qv {

void UGameFPS::Update() {
  ++frameCount_;
  timePassed_ += static_cast<float>(engine::Time::unscaledDeltaTime());
  if (timePassed_ < FPSMeasuringDelta) return;
  FPS = static_cast<float>(frameCount_) / timePassed_;
  frameCount_ = 0;
  timePassed_ = 0;
}

}  // namespace qv

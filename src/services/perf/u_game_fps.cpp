/*
 * Averages the frame rate over a time window in Update; OnGUI draws the last finished average
 * until the next one is ready.
 */
#include "services/perf/u_game_fps.h"

#include <charconv>

#include "engine/core/engine.h"
#include "engine/core/facades.h"

namespace qv {

void UGameFPS::Awake() {
  style_.normal.textColor = {1, 0.5f, 0, 1};
  style_.fontSize = 32;
}

void UGameFPS::Update() {
  ++frameCount_;
  timePassed_ += static_cast<float>(engine::Time::unscaledDeltaTime());
  if (timePassed_ < FPSMeasuringDelta) return;
  // Divides by the time really passed, not the nominal window: 31 frames in 0.5 s give 62.
  FPS = static_cast<float>(frameCount_) / timePassed_;
  frameCount_ = 0;
  timePassed_ = 0;
}

void UGameFPS::OnGUI() {
  // The number's shortest text that reads back as the same float.
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, FPS).ptr;
  std::string label = "FPS: ";
  label.append(digits, end);
  engine::GUI::Label(rect_, label, style_);
}

}  // namespace qv

// Frame-rate counter: counts frames over at least FPSMeasuringDelta seconds of unscaled time
// and then updates FPS; while enabled it draws the label "FPS: {0}" in the top-left corner of
// the screen (an immediate-mode label: 200 x 200 pixels, no background, orange, 32 px).
// Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/text/gui/gui.h"

namespace qv {

class UGameFPS : public engine::Behaviour, public engine::IGUIDrawer {
 public:
  // Seconds of unscaled time per measurement (set in the editor).
  float FPSMeasuringDelta = 0.5f;
  // Frames per second of the last completed measurement.
  float FPS = 0;

  void Awake() override;
  void Start() override { timePassed_ = 0; }
  void Update() override;
  void OnEnable() override { engine::GUI::AddDrawer(this); }
  void OnDisable() override { engine::GUI::RemoveDrawer(this); }
  void OnGUI() override;

  const engine::GUIStyle& style() const { return style_; }

 private:
  float timePassed_ = 0;
  int frameCount_ = 0;
  engine::GUIStyle style_;
  engine::Rect rect_{0, 0, 200, 200};
};

}  // namespace qv

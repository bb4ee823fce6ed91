// A scrollbar used as a progress bar: the handle's size is the progress (0 to 1), which grows
// (or shrinks) at a constant speed per second, also making up for time spent disabled. Placed on
// template objects; no script binding. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/controls/scrollbar.h"
#include "services/queue/callback.h"

namespace qv::QuorvanUI {

class UIScrollbarHelper : public engine::Behaviour {
 public:
  // Called with the progress each time a write changes it.
  Callback<void(float)> eventOnChange;

  float progress() const { return _progress; }
  // Clamps to 0..1; a change is stored, shown as the handle size (the error "Scrollbar is null"
  // without a scrollbar) and announced. Every write restarts the speed's clock.
  void set_progress(float value);
  // Writes the progress, then keeps the speed (progress per second).
  void SetProgress(float progress, float speed);
  float speed() const { return _speed; }
  // The scrollbar of the object, taken at first use.
  engine::Scrollbar* bar();

  // Advances by speed x frame time.
  void Update() override;
  // Advances by speed x the real time since the last write.
  void OnEnable() override;
  void OnDestroy() override { eventOnChange = nullptr; }

  float _speed = 0;
  float _progress = 0;

 private:
  engine::Ref<engine::Scrollbar> _bar;
  float _startTime = 0;
};

}  // namespace qv::QuorvanUI

// An action that animates a bare number and hands it to a callback each time the clock changes;
// nothing is written to the object. Main thread only.
#pragma once

#include "anim/tween_action.h"
#include "services/queue/callback.h"

namespace qv::UAnimation {

class ValueTo final : public IAction {
 public:
  using ValueCallback = Callback<void(float)>;

  void Setup(float from, float to, ValueCallback onValueUpdate);

  void Update(float transTime, float realTime) override;

 private:
  float _from = 0;
  float _to = 1;
  ValueCallback _onValueUpdate;
};

}  // namespace qv::UAnimation

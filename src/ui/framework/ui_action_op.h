// The wait object handed to pre-show hooks: a routine that awaits it resumes in the first frame
// in which keepWaiting reads false. The holder may hold the routine (Wait), release it (Pulse) or
// cancel the action it guards (Cancel). Shared between the routine and scripts, hence held by
// std::shared_ptr. Main thread only.
#pragma once

#include "engine/core/routine.h"

namespace qv {

class UIActionOp : public engine::YieldInstruction {
 public:
  UIActionOp() = default;

  // Asks the routine to wait.
  void Wait() { _waiting = true; }
  // Lets the routine go on.
  void Pulse() { _waiting = false; }
  // Lets the routine go on and marks the action cancelled.
  void Cancel() {
    _waiting = false;
    _canceled = true;
  }
  bool keepWaiting() const override { return _waiting; }
  bool isCanceled() const { return _canceled; }

 private:
  bool _waiting = false;
  bool _canceled = false;
};

}  // namespace qv

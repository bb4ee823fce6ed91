// The wait object of a scene jump: handed to the configuration callbacks of each phase, which
// may hold the jump over frames (Wait, later Pulse) or cancel it. It carries the two scene names
// and the jump's progress (0 to 1). Shared between the jump routine and scripts. Main thread only.
#pragma once

#include <string>
#include <utility>

#include "engine/core/routine.h"

namespace qv {

class SceneJumpOp : public engine::YieldInstruction {
 public:
  SceneJumpOp() = default;
  SceneJumpOp(std::string from, std::string to) : _from(std::move(from)), _to(std::move(to)) {}

  // Holds the jump in its current phase.
  void Wait() { _isWaiting = true; }
  // Lets the jump go on.
  void Pulse() { _isWaiting = false; }
  // Lets the routine go on and cancels the jump.
  void Cancel() {
    _isWaiting = false;
    _isCanceled = true;
  }
  bool keepWaiting() const override { return _isWaiting; }
  bool IsCanceled() const { return _isCanceled; }
  const std::string& from() const { return _from; }
  const std::string& to() const { return _to; }

  // 0.1 after pre-leave, 0.2 after pre-jump, 0.2 + 0.7 x the load's progress while loading, 1 at the end.
  float progress = 0;

 private:
  bool _isWaiting = false;
  bool _isCanceled = false;
  std::string _from;
  std::string _to;
};

}  // namespace qv

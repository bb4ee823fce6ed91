// The callbacks of one engine scene around scene jumps, registered by the scripts under the
// scene's name (SceneJumpManager::RegisterConfig). `keepScene` tells whether the source scene
// stays loaded. Each Invoke calls its callback when it is set. Main thread only.
#pragma once

#include <memory>

#include "services/queue/callback.h"
#include "ui/framework/scene_jump_op.h"

namespace qv {

class SceneConfig {
 public:
  using OpCallback = Callback<void(std::shared_ptr<SceneJumpOp>)>;
  using KeepCallback = Callback<void(std::shared_ptr<SceneJumpOp>, bool keepScene)>;

  void InvokePreJump(const std::shared_ptr<SceneJumpOp>& op) const { Call(onPreSceneJump, op); }
  void InvokeJumped(const std::shared_ptr<SceneJumpOp>& op) const { Call(onSceneJumped, op); }
  void InvokeLeave(const std::shared_ptr<SceneJumpOp>& op, bool keepScene) const { Call(onSceneLeave, op, keepScene); }
  void InvokePreLeave(const std::shared_ptr<SceneJumpOp>& op, bool keepScene) const {
    Call(onPreSceneLeave, op, keepScene);
  }
  void InvokePreFreeRes(const std::shared_ptr<SceneJumpOp>& op, bool keepScene) const {
    Call(onPreFreeRes, op, keepScene);
  }
  void InvokeProgressUpdate(const std::shared_ptr<SceneJumpOp>& op) const { Call(onProgressUpdate, op); }

  OpCallback onPreSceneJump;     // the target, before it loads
  OpCallback onSceneJumped;      // the target, once active
  KeepCallback onSceneLeave;     // the source, once the target is active
  KeepCallback onPreSceneLeave;  // the source, first of all
  KeepCallback onPreFreeRes;     // the source, before scenes are unloaded
  OpCallback onProgressUpdate;   // the target, whenever the progress changed

 private:
  // A copy runs: the callback may replace itself.
  template <class F, class... A>
  static void Call(const F& callback, const A&... args) {
    if (!callback) return;
    const F run = callback;
    run(args...);
  }
};

}  // namespace qv

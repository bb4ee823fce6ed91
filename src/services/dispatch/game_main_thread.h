// Brings work from other threads to the main thread: calls posted from other threads run in the
// next frame's drain; a call posted on the main thread (once the first frame has run) runs at once.
#pragma once

#include <any>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/component.h"

namespace qv {

class GameMainThread : public engine::Behaviour {
 public:
  // The live instance, else one found in the loaded scenes, else a new object "GameMainThread".
  // Main thread only: the dispatcher must exist before any other thread posts.
  static GameMainThread* INSTANCE();
  // Destroys the instance's object at once.
  static void Destroy();
  // Posts `action` through the instance; from another thread without an instance the call is
  // dropped with a warning (scene objects can only be made on the main thread).
  static void Post(std::function<void()> action);

  // Runs callback(state) at once on the main thread, else queues it. Any thread.
  void Post(std::function<void(const std::any&)> callback, std::any state);

  // The main thread's id (engine::CurrentThreadId), 0 until the first frame update has run.
  int mainThreadId() const { return queue_->mainThreadId.load(std::memory_order_acquire); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Shared with posting threads, so a post that races the component's destruction stays safe.
  struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> calls;
    std::atomic<int> mainThreadId{0};
  };
  static std::shared_ptr<Queue>& LiveSlot();  // guarded by a lock of the .cpp
  static std::shared_ptr<Queue> LiveQueue();
  static void SetLiveQueue(std::shared_ptr<Queue> queue, const Queue* onlyIfHeld);
  std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
};

}  // namespace qv

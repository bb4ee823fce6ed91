// Brings work from other threads to the main thread: calls posted from other threads run in the
// next frame's drain; a call posted on the main thread (once the first frame has run) runs at once.
#pragma once

#include <any>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "services/dispatch/main_thread_inbox.h"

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
  int mainThreadId() const { return inbox_->shared().load(std::memory_order_acquire); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Calls in posting order; the main thread's id is read by posting threads without the lock.
  using Inbox = MainThreadInbox<std::deque<std::function<void()>>, std::atomic<int>>;
  std::shared_ptr<Inbox> inbox_ = Inbox::Make();
};

}  // namespace qv

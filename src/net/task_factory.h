// The socket client's main-thread queue: any thread hands it an action, due at once or after a
// whole number of seconds of the UTC clock, and the component runs what is due once per frame
// on the main thread. Also a small bounded hand-off to the worker pool.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "services/dispatch/main_thread_inbox.h"

namespace qv::Assets::Network::Utility {

class TaskFactory : public engine::Behaviour {
 public:
  // Work items that RunAsync lets run on the pool at once.
  static constexpr int MaxThreads = 8;

  struct DelayedQueueItem {
    int64_t time = 0;  // due time, whole seconds since 1970-01-01 UTC
    std::function<void()> action;
  };

  // Work items handed to the pool by RunAsync and not yet finished.
  static inline std::atomic<int> numThreads{0};

  // The live component or null; never creates one. Main thread.
  static TaskFactory* Instance();
  // Creates the scene object "TaskFactory" with the component when there is none. Throws
  // std::logic_error outside play mode or off the engine's main thread.
  static void Initialize();
  // Initialize(), then the live component.
  static TaskFactory* CreateInstance();

  // Queues `action` for the next drain. Any thread; dropped silently when no factory lives.
  static void QueueOnMainThread(std::function<void()> action) { QueueOnMainThread(std::move(action), 0); }
  // With a non-zero `time`, the action is due at the UTC second now + `time` (so 7 to 8 seconds
  // of real time for 8) and runs at the first drain from then on, after that frame's immediate
  // actions; due delayed actions run newest first. Any thread.
  static void QueueOnMainThread(std::function<void()> action, int64_t time);
  // Runs `action` on the worker pool, blocking the caller while MaxThreads items are running.
  // Whatever the action throws is dropped.
  static void RunAsync(std::function<void()> action);
  // The pool entry of RunAsync: runs `action`, drops what it throws, releases its slot.
  static void RunAction(const std::function<void()>& action);

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Delayed {
    DelayedQueueItem item;
    uint64_t order;  // queueing order, to run due actions newest first
  };
  struct Pending {
    std::vector<std::function<void()>> actions;
    std::vector<Delayed> delays;  // a min-heap on the due time: the drain takes only what is due
    uint64_t nextOrder = 0;
  };
  using Inbox = MainThreadInbox<Pending>;
  void Drain();

  std::shared_ptr<Inbox> inbox_ = Inbox::Make();
  std::vector<std::function<void()>> _updateActions;
  std::vector<Delayed> _updateDelays;
};

}  // namespace qv::Assets::Network::Utility

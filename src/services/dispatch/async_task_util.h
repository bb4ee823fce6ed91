// The scripts' dispatcher: runs work on pool threads (at most eight at a time) and queues calls,
// immediate or delayed by a keyed timer, back to the main thread, draining them at most once
// every five seconds of game time.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "services/dispatch/main_thread_inbox.h"

namespace qv {

class AsyncTaskUtil : public engine::Behaviour {
 public:
  static constexpr int MaxThreads = 8;
  static constexpr int _updateInterval = 5;

  struct DelayedQueueItem {
    double time;  // game time at which the call is due
    std::function<void()> action;
  };

  // Work items queued to the pool and not yet finished.
  static inline std::atomic<int> numThreads{0};

  // The live instance or null; never creates one.
  static AsyncTaskUtil* Instance();
  // Creates the dispatcher's object when there is none. Throws std::logic_error outside play
  // mode or off the main thread: the dispatcher must be initialised on the engine's main thread.
  static void Initialize();
  // Queues `action` for the next drain; with a non-zero `time`, for the first drain at or after
  // game time now + `time`, replacing any call queued under `key` (an empty key never replaces).
  // Any thread. Throws std::logic_error before Initialize.
  static void QueueOnMainThread(std::function<void()> action) { QueueOnMainThread(std::move(action), 0, ""); }
  static void QueueOnMainThread(std::function<void()> action, float time, const std::string& key);
  // Runs `a` on a pool thread, blocking the caller while eight items are in flight. Errors of
  // `a` are logged.
  static void RunAsync(std::function<void()> a);

  void Awake() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Pending {
    std::vector<std::function<void()>> actions;
    std::vector<std::pair<std::string, DelayedQueueItem>> delays;  // in the order keys were added
  };
  // Game time as of this frame, read by queueing threads without the lock.
  using Inbox = MainThreadInbox<Pending, std::atomic<double>>;

  std::shared_ptr<Inbox> inbox_ = Inbox::Make();
  double _lastUpdateTime = 0;
  std::vector<std::function<void()>> _updateActions;
  std::vector<std::function<void()>> _updateDelays;
};

}  // namespace qv

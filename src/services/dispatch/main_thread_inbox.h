// The main-thread inbox under every dispatcher that other threads post to: a queue behind one
// lock, drained by its owner component on the main thread, and the live slot through which
// threads that have no engine at hand find the inbox of the one live owner.
//
// The owner holds its inbox; the slot holds it only weakly and is cleared by the owner that
// opened it (an owner check, so a late owner cannot close a newer one's inbox). A post racing
// the owner's end therefore finds no inbox, or lands in one that goes away with its owner:
// nothing outlives the engine whose component owns it. `Queue` is the dispatcher's own queue
// (its drain policy stays the dispatcher's); `Shared` holds what posting threads read without
// the lock (atomics). One live slot per queue type.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace qv {

template <class Queue, class Shared = std::nullptr_t>
class MainThreadInbox : public std::enable_shared_from_this<MainThreadInbox<Queue, Shared>> {
 public:
  // A new inbox, to be held by its owner.
  static std::shared_ptr<MainThreadInbox> Make() { return std::make_shared<MainThreadInbox>(); }

  // The inbox of the live owner, or null. Any thread.
  static std::shared_ptr<MainThreadInbox> Live() {
    std::lock_guard lock(slot_mutex_);
    return live_.lock();
  }

  // Makes this the live inbox (the owner's start). Main thread.
  void Open() {
    std::lock_guard lock(slot_mutex_);
    live_ = this->weak_from_this();
  }
  // Empties the live slot when it holds this inbox (the owner's end). Main thread.
  void Close() {
    std::lock_guard lock(slot_mutex_);
    if (live_.lock().get() == this) live_.reset();
  }

  // Runs f(queue) under the inbox's lock and answers what f answers. Any thread; f must not
  // post to this inbox.
  template <class F>
  decltype(auto) Locked(F&& f) {
    std::lock_guard lock(mutex_);
    return std::forward<F>(f)(queue_);
  }

  // What posting threads read without the lock.
  Shared& shared() { return shared_; }

 private:
  std::mutex mutex_;
  Queue queue_;
  Shared shared_{};

  static inline std::mutex slot_mutex_;
  static inline std::weak_ptr<MainThreadInbox> live_;
};

}  // namespace qv

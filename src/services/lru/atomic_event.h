// A multicast event whose listener list is replaced as a whole on every change: listeners may
// be added and removed from any thread while another thread raises it. Raising calls the
// listeners subscribed when it began, in subscription order, on the raising thread; a
// listener's exception propagates to the raiser and skips the listeners after it.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace qv {

template <class... Args>
class AtomicEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Subscribes `listener`; returns the id that Remove takes.
  int Add(Listener listener) {
    std::lock_guard lock(mutex_);
    auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
    next->push_back({++last_id_, std::move(listener)});
    Publish(std::move(next));
    return last_id_;
  }
  // Unsubscribes the listener with this id; unknown ids are ignored.
  void Remove(int id) {
    std::lock_guard lock(mutex_);
    if (!list_) return;
    auto next = std::make_shared<List>(*list_);
    std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
    Publish(std::move(next));
  }
  bool empty() const { return !any_.load(std::memory_order_acquire); }
  void Invoke(Args... args) const {
    if (empty()) return;  // the common case takes no lock
    std::shared_ptr<const List> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = list_;
    }
    if (!snapshot) return;
    for (const Entry& entry : *snapshot) entry.listener(args...);
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  using List = std::vector<Entry>;

  // The lists are never changed once published, so a raiser can walk its snapshot unlocked.
  void Publish(std::shared_ptr<List> next) {
    any_.store(!next->empty(), std::memory_order_release);
    list_ = std::move(next);
  }

  mutable std::mutex mutex_;
  std::shared_ptr<const List> list_;
  std::atomic<bool> any_{false};
  int last_id_ = 0;
};

}  // namespace qv

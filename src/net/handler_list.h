// A list of event handlers that any thread may change while another raises the event: raising
// works on a snapshot, so a handler may add or remove handlers.
#pragma once

#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

namespace qv::Assets::Network {

template <class F>
class HandlerList {
 public:
  // Adds `handler` and returns the id that removes it again; empty handlers are not added (0).
  int Add(F handler) {
    if (!handler) return 0;
    std::lock_guard lock(mutex_);
    handlers_.emplace_back(++last_id_, std::move(handler));
    return last_id_;
  }
  void Remove(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
  }
  // Removes the last handler equal to `handler` (for callbacks with an identity, the same
  // callback object); false when none is.
  bool Remove(const F& handler) {
    std::lock_guard lock(mutex_);
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (it->second == handler) {
        handlers_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
  }
  // Removes every handler, then adds `handler`, in one step.
  int Replace(F handler) {
    std::lock_guard lock(mutex_);
    handlers_.clear();
    if (!handler) return 0;
    handlers_.emplace_back(++last_id_, std::move(handler));
    return last_id_;
  }
  bool Empty() const {
    std::lock_guard lock(mutex_);
    return handlers_.empty();
  }
  // Calls every handler of a snapshot, in the order added.
  template <class... A>
  void Invoke(const A&... args) const {
    std::vector<std::pair<int, F>> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = handlers_;
    }
    for (const auto& [id, handler] : snapshot) handler(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<int, F>> handlers_;
  int last_id_ = 0;
};

}  // namespace qv::Assets::Network

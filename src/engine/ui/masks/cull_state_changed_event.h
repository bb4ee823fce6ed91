// The event a maskable graphic raises when it becomes culled (true) or visible again (false).
// Listeners run in the order they were added; one may remove listeners while it runs.
// Main thread only.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

class CullStateChangedEvent {
 public:
  // Returns an id for RemoveListener.
  int AddListener(std::function<void(bool)> listener) {
    listeners_.emplace_back(next_id_, std::move(listener));
    return next_id_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  void Invoke(bool culled) {
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners) listener(culled);
  }

 private:
  std::vector<std::pair<int, std::function<void(bool)>>> listeners_;
  int next_id_ = 1;
};

}  // namespace engine

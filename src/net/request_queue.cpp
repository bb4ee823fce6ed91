/*
 * Holds unanswered requests in a two-level table, connection id first and message id second.
 * TryAdd stores an entry and may queue a delayed main-thread task that re-enters through TimeOut.
 * Both TryRemove overloads move entries out under the lock and give them, callbacks included, to
 * the caller. TimeOut takes that same path, so a late task finds nothing and stays silent.
 */
#include "net/request_queue.h"

#include "net/constants.h"
#include "net/task_factory.h"

namespace qv::Assets::Network {

RequestQueue::RequestQueue(std::function<int()> timeoutMs, bool enableTimeOut)
    : timeout_ms_(std::move(timeoutMs)), _enableTimeOut(enableTimeOut) {}

bool RequestQueue::TryAdd(const Interface::IConnection& conn, std::shared_ptr<Interface::IRequest> request,
                          Interface::OnSendResponsedHandler onResponse, Interface::OnSendFailedHandler onFailed) {
  const int64_t connectionId = conn.ConnectionId();
  // Both ids are read here because request is moved into the item below.
  const int32_t messageId = request->MessageId();
  {
    RequestItem item{connectionId, std::move(request), Utility::DateTimeEx::UtcNow(), std::move(onFailed),
                     std::move(onResponse)};
    std::lock_guard lock(mutex_);
    _dict[connectionId].try_emplace(messageId, std::move(item));
  }
  if (_enableTimeOut) {
    // The task holds the queue weakly and is not cancelled when the request ends earlier. The
    // division is by integers: 2500 ms gives 2 s, 999 ms gives 0.
    Utility::TaskFactory::QueueOnMainThread(
        [queue = weak_from_this(), connectionId, messageId] {
          if (auto q = queue.lock()) q->TimeOut(connectionId, messageId);
        },
        timeout_ms_() / 1000);
  }
  return true;
}

std::vector<RequestItem> RequestQueue::TryRemove(int64_t connectionId) {
  std::vector<RequestItem> items;
  std::lock_guard lock(mutex_);
  auto it = _dict.find(connectionId);
  if (it == _dict.end()) return items;
  items.reserve(it->second.size());
  for (auto& [messageId, item] : it->second) items.push_back(std::move(item));
  _dict.erase(it);
  return items;
}

std::optional<RequestItem> RequestQueue::TryRemove(int64_t connectionId, int32_t messageId) {
  std::lock_guard lock(mutex_);
  auto table = _dict.find(connectionId);
  if (table == _dict.end()) return std::nullopt;
  auto entry = table->second.find(messageId);
  if (entry == table->second.end()) return std::nullopt;
  RequestItem item = std::move(entry->second);
  table->second.erase(entry);  // the table stays until its connection is removed
  return item;
}

void RequestQueue::TimeOut(int64_t connectionId, int32_t messageId) {
  // Removing before calling back makes the answer, the send failure and the time-out exclusive.
  std::optional<RequestItem> item = TryRemove(connectionId, messageId);
  // The lock is already released here, so the handler may use the queue again.
  if (item && item->OnFailed) item->OnFailed(Constants::ErrorCode_11);
}

}  // namespace qv::Assets::Network

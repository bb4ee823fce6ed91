// The requests that wait for their answers, per connection and message id, with their
// callbacks and time-outs. Each pending entry is removed by exactly one party (the answer, the
// send result, the time-out or the connection's removal), and only the remover calls back, so
// every registration ends in at most one callback. Thread-safe; no lock is held while anyone
// calls back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "net/connection_interfaces.h"
#include "net/date_time_ex.h"
#include "net/messages.h"
#include "services/queue/callback.h"

namespace qv::Assets::Network {

namespace Interface {
// Tags that keep the two handler types apart from other callbacks of the same shape.
struct OnSendResponsedHandlerTag;
struct OnSendFailedHandlerTag;
// The answer to a request, on the thread that received it.
using OnSendResponsedHandler = Callback<void(const std::shared_ptr<IResponse>& response), OnSendResponsedHandlerTag>;
// A request's failure code.
using OnSendFailedHandler = Callback<void(int errorcode), OnSendFailedHandlerTag>;
}  // namespace Interface

struct RequestItem {
  int64_t ConnectionId = 0;
  std::shared_ptr<Interface::IRequest> Request;
  Utility::DateTime SentTime;  // at registration, just before the send starts
  Interface::OnSendFailedHandler OnFailed;
  Interface::OnSendResponsedHandler OnResponse;
};

class RequestQueue : public std::enable_shared_from_this<RequestQueue> {
 public:
  // `timeoutMs` is read at every registration. With `enableTimeOut`, each registration queues
  // its time-out on the network main-thread queue.
  RequestQueue(std::function<int()> timeoutMs, bool enableTimeOut);

  // Registers `request` on `conn` under its message id (not stored when that id is already
  // pending there). Its time-out, timeoutMs / 1000 whole seconds later on the main thread,
  // fails it with 11 unless something else ended it first. Returns true.
  bool TryAdd(const Interface::IConnection& conn, std::shared_ptr<Interface::IRequest> request,
              Interface::OnSendResponsedHandler onResponse, Interface::OnSendFailedHandler onFailed);
  // Removes and returns every request pending on the connection.
  std::vector<RequestItem> TryRemove(int64_t connectionId);
  // Removes and returns one pending request.
  std::optional<RequestItem> TryRemove(int64_t connectionId, int32_t messageId);

 private:
  void TimeOut(int64_t connectionId, int32_t messageId);

  std::function<int()> timeout_ms_;
  bool _enableTimeOut;
  // One lock over both levels, so that a registration can never land in the table of a
  // connection that is being removed at the same moment.
  std::mutex mutex_;
  std::unordered_map<int64_t, std::unordered_map<int32_t, RequestItem>> _dict;
};

}  // namespace qv::Assets::Network

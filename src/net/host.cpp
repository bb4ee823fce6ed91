/*
 * Tracks requests from registration to their outcome, and connections from creation to their
 * reported close. Send queues a request before starting it; an answer, a failed send or a drop
 * later takes it out by connection id, and whichever handler gets the item decides what becomes of
 * its callbacks. _dict holds the connections in use strongly, while open_ keeps weak references
 * until OnDisconnected, which is what Shutdown waits for. The session is looked up afresh for each
 * event, since it may have moved to another connection.
 */
#include "net/host.h"

#include <cassert>
#include <stdexcept>

#include "net/connection.h"
#include "net/constants.h"
#include "net/logger.h"
#include "net/net_clock.h"
#include "net/session.h"

namespace qv::Assets::Network {

using Interface::IConnection;
using Interface::IRequest;
using Interface::IResponse;
using Interface::MessageType;
using Utility::LogArgs;
using Utility::Logger;

std::shared_ptr<Host> Host::Create(int socketBufferSize, int saeBufferSize, int timeout) {
  // The constructor is private, so std::make_shared cannot reach it; shared ownership is required
  // because NewConnection calls shared_from_this().
  return std::shared_ptr<Host>(new Host(socketBufferSize, saeBufferSize, timeout));
}

Host::Host(int socketBufferSize, int saeBufferSize, int timeout)
    : Timeout_(timeout), SocketBufferSize_(socketBufferSize), SaeBufferSize_(saeBufferSize), SaePool_(saeBufferSize) {
  // The queue gets a function rather than a number, so that a value stored later by set_Timeout
  // can reach it.
  _requestQueue = std::make_shared<RequestQueue>([this] { return Timeout(); }, true);
}

void Host::SetSessionDirectory(std::weak_ptr<ISessionDirectory> directory) {
  std::lock_guard lock(directory_mutex_);
  directory_ = std::move(directory);
}

std::shared_ptr<Session> Host::FindSession(int64_t connectionId) {
  std::shared_ptr<ISessionDirectory> directory;
  {
    // The lock covers only the promotion to a strong reference; the directory is called without
    // it, so its work cannot block or deadlock on directory_mutex_.
    std::lock_guard lock(directory_mutex_);
    directory = directory_.lock();
  }
  return directory ? directory->FindSession(connectionId) : nullptr;
}

std::shared_ptr<IConnection> Host::NewConnection(std::unique_ptr<asio::ip::tcp::socket> socket) {
  if (!socket) throw std::invalid_argument("socket");
  socket->set_option(asio::ip::tcp::no_delay(true));
  socket->set_option(asio::socket_base::linger(false, 0));
  socket->set_option(asio::socket_base::receive_buffer_size(SocketBufferSize_));
  socket->set_option(asio::socket_base::send_buffer_size(SocketBufferSize_));
  std::shared_ptr<Connection> conn = Connection::Create(NextConnectionId(), std::move(socket), shared_from_this());
  {
    std::lock_guard lock(open_mutex_);
    open_.emplace(conn->ConnectionId(), conn);
  }
  _dict.Set(conn->ConnectionId(), conn);
  return conn;
}

void Host::RemoveConnection(int64_t connectionId) {
  // The entry in open_ stays, so Shutdown still closes this connection and waits for it.
  _dict.TryRemove(connectionId);
  _requestQueue->TryRemove(connectionId);
}

void Host::DisconnectAll() {
  for (const auto& conn : _dict.Values()) conn->BeginDisconnect(std::nullopt);
}

void Host::Send(const std::shared_ptr<IConnection>& conn, std::shared_ptr<IRequest> request,
                Interface::OnSendResponsedHandler onResponse, Interface::OnSendFailedHandler onFailed) {
  assert(conn && request && "a send needs a connection and a request");
  // Registration must come first: the answer or a refusal can arrive before BeginSend returns, and
  // its handler would find no item.
  _requestQueue->TryAdd(*conn, request, std::move(onResponse), std::move(onFailed));
  conn->BeginSend(std::move(request));
}

bool Host::Shutdown(std::chrono::milliseconds wait) {
  std::vector<std::shared_ptr<IConnection>> open;
  {
    std::lock_guard lock(open_mutex_);
    for (const auto& [id, weak] : open_)
      if (auto conn = weak.lock()) open.push_back(std::move(conn));
  }
  // Closing happens outside open_mutex_, because OnDisconnected takes that same non-recursive
  // mutex and would deadlock if a close were reported on this thread.
  for (const auto& conn : open) conn->BeginDisconnect(std::nullopt);
  // These strong references would keep the connections alive during the wait, and none could count
  // as expired.
  open.clear();
  std::unique_lock lock(open_mutex_);
  // The condition is tested before waiting, so a host without open connections returns true at
  // once; after a time-out the result is the condition's last value.
  return open_changed_.wait_for(lock, wait, [this] {
    // A connection that went away unclosed has nothing left to report.
    std::erase_if(open_, [](const auto& entry) { return entry.second.expired(); });
    return open_.empty();
  });
}

void Host::OnMessageReceived(IConnection& conn, const std::shared_ptr<IResponse>& response) {
  Logger::Default().Log("MsgReceived.Id:{0}, Type:{1}",
                        LogArgs(response->MessageId(), Interface::ToString(response->MessageType())));
  if (response->MessageType() == MessageType::Broadcast) {
    // Broadcasts are never matched against requests.
    if (std::shared_ptr<Session> session = FindSession(conn.ConnectionId())) session->TriggerBroadcast(response);
    return;
  }
  // Taking the item out claims it: an answer that comes after the request has already ended finds
  // nothing and is only logged.
  std::optional<RequestItem> item = _requestQueue->TryRemove(conn.ConnectionId(), response->MessageId());
  if (!item) {
    Logger::Default().LogError("Responsed. Can't find requestitem with {0}, {1},CommandId:{2}",
                               LogArgs(conn.ConnectionId(), response->MessageId(), response->CommandId()));
    return;
  }
  // From registration to the handling of the answer, on the uncached clock.
  const int64_t roundTrip =
      Utility::NetClock::UtcMilliseconds() - Utility::DateTimeEx::ToMillisecondsSinceEpoch(item->SentTime);
  if (response->ErrorCode() != 0) {
    if (item->OnFailed) {
      response->set_ResponeTime(roundTrip);
      item->OnFailed(response->ErrorCode());
    }
  } else if (item->OnResponse) {
    // Set before the callback, which may read it, as the route check's ping does. An item
    // registered at 5000 ms and answered at 5120 ms gives 120.
    response->set_ResponeTime(roundTrip);
    item->OnResponse(response);
  }
}

void Host::OnSendCallback(IConnection& conn, const std::shared_ptr<IRequest>& request, int errorCode) {
  if (!request || errorCode == 0) return;  // sent: it waits for its answer or its time-out
  const int64_t connectionId = conn.ConnectionId();
  Logger::Default().Log("OnSendCallback Error Connect[{0}] Message[{1}] Code[{2}]",
                        LogArgs(connectionId, request->MessageId(), errorCode));
  // The callbacks now belong to this call alone, so a drop reported for the old connection cannot
  // fail a request that is about to be resent.
  std::optional<RequestItem> item = _requestQueue->TryRemove(connectionId, request->MessageId());
  if (!item) {
    Logger::Default().LogError("SentFailed. Can't find requestitem with {0}, {1}",
                               LogArgs(connectionId, request->MessageId()));
    return;
  }
  std::shared_ptr<Session> session = FindSession(connectionId);
  if (!session) {
    if (item->OnFailed) item->OnFailed(errorCode);
    Logger::Default().LogError("Can't find target session binded to connnection {0}.", LogArgs(connectionId));
    return;
  }
  std::shared_ptr<ISessionDirectory> directory;
  {
    std::lock_guard lock(directory_mutex_);
    directory = directory_.lock();
  }
  // Re-allocation comes before the check of the resends left: a request without resends still
  // moves its session to a new connection.
  if (!directory || !directory->ReAllocateConnection(session)) {
    if (item->OnFailed) item->OnFailed(errorCode);
    Logger::Default().LogError("Reallocate session failed.", {});
    return;
  }
  if (request->TryTimes() < request->MaxTryTimes()) {
    // Counted before Send, since a send refused at once re-enters this handler. With MaxTryTimes 2
    // and a count starting at 0, two resends follow the first send and the third failure ends in
    // ErrorCode_12.
    request->set_TryTimes(request->TryTimes() + 1);
    Send(session->Connection(), request, std::move(item->OnResponse), std::move(item->OnFailed));
    return;
  }
  if (item->OnFailed) item->OnFailed(Constants::ErrorCode_12);
  Logger::Default().LogError("RequestItem with {0}, {1} retry more than {2} times.",
                             LogArgs(connectionId, request->MessageId(), request->TryTimes()));
}

void Host::OnConnectionError(IConnection& conn, const Interface::NetError&) {
  ReportDrop(conn, Constants::ErrorCode_02);
}

void Host::OnDisconnected(IConnection& conn, const Interface::DisconnectReason& reason) {
  // Runs before open_mutex_ is taken, since the callbacks it leads to may call NewConnection,
  // which locks it. Erasing afterwards also means Shutdown sees this connection as closed only
  // when those callbacks have returned.
  ReportDrop(conn, reason ? Constants::ErrorCode_03 : Constants::ErrorCode_01);
  std::lock_guard lock(open_mutex_);
  open_.erase(conn.ConnectionId());
  open_changed_.notify_all();
}

void Host::ReportDrop(IConnection& conn, int code) {
  const int64_t connectionId = conn.ConnectionId();
  std::shared_ptr<Session> session = FindSession(connectionId);
  if (session && session->TriggerDisconnectEvent(connectionId, code)) {
    // The session reports the drop; the requests pending on the connection go with it.
    RemoveConnection(connectionId);
    return;
  }
  _dict.TryRemove(connectionId);
  // The items leave the queue before their callbacks run, so when an error is followed by a
  // disconnect, the second report finds none of them to fail again.
  for (RequestItem& item : _requestQueue->TryRemove(connectionId))
    if (item.OnFailed) item.OnFailed(code);
}

}  // namespace qv::Assets::Network

// What a connection offers (IConnection) and what it needs of its host: its sizes and pool
// (IConnectionHost) and the events it raises (IConnectionEvent).
#pragma once

#include <asio/ip/tcp.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/date_time_ex.h"
#include "net/messages.h"
#include "net/socket_args.h"

namespace qv::Assets::Network::Interface {

// An error that ends a connection: a socket error with the socket's code (0 when the server
// closed the stream), or an error raised inside the client (a protocol error, a send or a
// receive that could not start).
struct NetError {
  enum class Kind { Socket, Raised };
  Kind kind = Kind::Raised;
  int socketErrorCode = 0;
  std::string message;
};

// Why a connection closed: none when the program itself asked for the close.
using DisconnectReason = std::optional<NetError>;

class IConnection {
 public:
  virtual ~IConnection() = default;
  virtual int64_t ConnectionId() const = 0;
  virtual Utility::DateTime LatestActiveTime() const = 0;
  // True until the first close begins.
  virtual bool Active() const = 0;
  // Milliseconds the connect took, as the connecting code stored it.
  virtual int64_t ConnectTime() const = 0;
  virtual void set_ConnectTime(int64_t ms) = 0;
  virtual const asio::ip::tcp::endpoint& LocalEndPoint() const = 0;
  virtual const asio::ip::tcp::endpoint& RemoteEndPoint() const = 0;
  // Builds the request's packet (a build error goes back to the caller, nothing is queued) and
  // sends it after those offered before; the outcome comes through OnSendCallback. Any thread.
  virtual void BeginSend(std::shared_ptr<IRequest> request) = 0;
  // Starts the receive loop; later calls do nothing. Any thread.
  virtual void BeginReceive() = 0;
  // Starts the close; later calls do nothing. Any thread.
  virtual void BeginDisconnect(DisconnectReason reason) = 0;
};

class IConnectionHost {
 public:
  virtual ~IConnectionHost() = default;
  virtual int SocketBufferSize() const = 0;
  virtual int SaeBufferSize() const = 0;
  virtual std::shared_ptr<IConnection> NewConnection(std::unique_ptr<asio::ip::tcp::socket> socket) = 0;
  virtual void RemoveConnection(int64_t connectionId) = 0;
  virtual void DisconnectAll() = 0;
  virtual ISocketAsyncEventArgsPool& SaePool() = 0;
};

// Events of a connection, raised on the thread that learns of them (socket completion threads,
// or the caller of BeginSend for a send refused at once). Several reports may come for one
// connection: a connection error, then its disconnect.
class IConnectionEvent {
 public:
  virtual ~IConnectionEvent() = default;
  // Once per request whose packet was built: 0 when it went out whole, else 3, 4, 13 or 14.
  virtual void OnSendCallback(IConnection& conn, const std::shared_ptr<IRequest>& request, int errorCode) = 0;
  // Every decoded message, in stream order; the next frame is decoded after this returns.
  virtual void OnMessageReceived(IConnection& conn, const std::shared_ptr<IResponse>& response) = 0;
  // Once, when the close has completed.
  virtual void OnDisconnected(IConnection& conn, const DisconnectReason& reason) = 0;
  // A decoding failure, or a send or receive that failed to start.
  virtual void OnConnectionError(IConnection& conn, const NetError& reason) = 0;
};

// The host of a connection: both of the above.
class IConnectionChannel : public IConnectionHost, public IConnectionEvent {};

}  // namespace qv::Assets::Network::Interface

// The message model of the socket client: the interfaces that the connection, the host and the
// sessions handle, and the request and answer classes of the wire protocol. Messages are shared
// between threads as std::shared_ptr; a message is filled in by one thread before it is handed
// on, and only the resend counter and the round-trip time change afterwards, each by one thread.
#pragma once

#include <cstdint>
#include <string>

#include "net/bytes.h"

namespace qv::Assets::Network {

namespace Interface {

enum class MessageType : int32_t {
  Ping = 0,
  Pong = 1,
  Request = 2,
  Response = 3,
  Broadcast = 4,
  RequestV2 = 5,
  ResponseV2 = 6,
  BroadcastV2 = 7,
};

// The enumerator's name, or the decimal number for a value outside the enumeration.
std::string ToString(MessageType type);

class IMessage {
 public:
  virtual ~IMessage() = default;
  virtual int32_t MessageId() const = 0;
  virtual void set_MessageId(int32_t id) = 0;
  virtual Interface::MessageType MessageType() const = 0;
  virtual int32_t CommandId() const = 0;
  virtual const Bytes& Data() const = 0;
};

class IRequest : public IMessage {
 public:
  virtual int32_t MaxTryTimes() const = 0;
  // Resends made so far.
  virtual int32_t TryTimes() const = 0;
  virtual void set_TryTimes(int32_t times) = 0;
  virtual int32_t UserId() const = 0;
  virtual void set_UserId(int32_t id) = 0;
  virtual const std::string& Token() const = 0;
  virtual void set_Token(std::string token) = 0;
};

class IResponse : public IMessage {
 public:
  virtual int32_t ErrorCode() const = 0;
  // Round-trip time in milliseconds of the request this answers; 0 until matched.
  virtual int64_t ResponeTime() const = 0;
  virtual void set_ResponeTime(int64_t ms) = 0;
};

}  // namespace Interface

// Fields and accessors shared by the two request classes.
class BaseRequest : public Interface::IRequest {
 public:
  int32_t MessageId() const override { return MessageId_; }
  void set_MessageId(int32_t id) override { MessageId_ = id; }
  int32_t CommandId() const override { return CommandId_; }
  const Bytes& Data() const override { return Data_; }
  int32_t MaxTryTimes() const override { return MaxTryTimes_; }
  int32_t TryTimes() const override { return TryTimes_; }
  void set_TryTimes(int32_t times) override { TryTimes_ = times; }
  int32_t UserId() const override { return UserId_; }
  void set_UserId(int32_t id) override { UserId_ = id; }
  const std::string& Token() const override { return Token_; }
  void set_Token(std::string token) override { Token_ = std::move(token); }

 protected:
  BaseRequest(int32_t messageId, int32_t commandId, Bytes data, int32_t maxTryTimes)
      : CommandId_(commandId), Data_(std::move(data)), MessageId_(messageId), MaxTryTimes_(maxTryTimes) {}

 private:
  int32_t CommandId_;
  Bytes Data_;
  int32_t MessageId_;
  int32_t MaxTryTimes_;
  int32_t TryTimes_ = 0;
  int32_t UserId_ = 0;
  std::string Token_;
};

// A request of the client (message type 5).
class Request final : public BaseRequest {
 public:
  Request(int32_t commandId, Bytes data) : Request(0, commandId, std::move(data), 0) {}
  Request(int32_t messageId, int32_t commandId, Bytes data) : Request(messageId, commandId, std::move(data), 0) {}
  Request(int32_t messageId, int32_t commandId, Bytes data, int32_t maxRetryTimes)
      : BaseRequest(messageId, commandId, std::move(data), maxRetryTimes) {}
  Interface::MessageType MessageType() const override { return Interface::MessageType::RequestV2; }
};

// A keep-alive ping (message type 0, command 0, no data).
class Ping final : public BaseRequest {
 public:
  Ping() : Ping(0, 0) {}
  explicit Ping(int32_t messageId) : Ping(messageId, 0) {}
  Ping(int32_t messageId, int32_t maxRetryTimes) : BaseRequest(messageId, 0, {}, maxRetryTimes) {}
  Interface::MessageType MessageType() const override { return Interface::MessageType::Ping; }
};

// Fields and accessors shared by the answer classes.
class AnswerBase : public Interface::IResponse {
 public:
  int32_t MessageId() const override { return MessageId_; }
  void set_MessageId(int32_t id) override { MessageId_ = id; }
  int32_t CommandId() const override { return CommandId_; }
  const Bytes& Data() const override { return Data_; }
  int32_t ErrorCode() const override { return ErrorCode_; }
  int64_t ResponeTime() const override { return ResponeTime_; }
  void set_ResponeTime(int64_t ms) override { ResponeTime_ = ms; }

 protected:
  AnswerBase(int32_t messageId, int32_t commandId, int32_t errorCode, Bytes data)
      : MessageId_(messageId), CommandId_(commandId), ErrorCode_(errorCode), Data_(std::move(data)) {}

 private:
  int32_t MessageId_;
  int32_t CommandId_;
  int32_t ErrorCode_;
  int64_t ResponeTime_ = 0;
  Bytes Data_;
};

// The answer to a ping; it carries no command and no data.
class Pong final : public AnswerBase {
 public:
  Pong(int32_t messageId, int32_t errorCode) : AnswerBase(messageId, 0, errorCode, {}) {}
  Interface::MessageType MessageType() const override { return Interface::MessageType::Pong; }
};

// The answer to a request.
class Response : public AnswerBase {
 public:
  Response(int32_t messageId, int32_t commandId, int32_t errorCode, Bytes data)
      : AnswerBase(messageId, commandId, errorCode, std::move(data)) {}
  Interface::MessageType MessageType() const override { return Interface::MessageType::Response; }
};

// An answer whose data may arrive gzip-compressed; it holds the decompressed bytes. Through
// IMessage it reports Response; OwnMessageType is the type it had on the wire.
class ResponseV2 final : public Response {
 public:
  // Throws GzipError for compressed data that does not decode or exceeds the size cap.
  ResponseV2(int32_t messageId, int32_t commandId, int32_t errorCode, Bytes data);
  static constexpr Interface::MessageType OwnMessageType() { return Interface::MessageType::ResponseV2; }
};

// A server push. It never carries the message id or error code of its frame.
class Broadcast : public AnswerBase {
 public:
  Broadcast(int32_t commandId, Bytes data) : AnswerBase(0, commandId, 0, std::move(data)) {}
  Interface::MessageType MessageType() const override { return Interface::MessageType::Broadcast; }
};

// A server push whose data may arrive gzip-compressed; it holds the decompressed bytes.
class BroadcastV2 final : public Broadcast {
 public:
  // Throws GzipError for compressed data that does not decode or exceeds the size cap.
  BroadcastV2(int32_t commandId, Bytes data);
};

// Largest size a compressed answer may decompress to; more is a protocol error.
inline constexpr size_t kMaxInflatedAnswerSize = size_t{16} << 20;

// The decompression rule of types 6 and 7: data that starts with the gzip signature, the deflate
// method and a zero flag byte (1F 8B 08 00) is replaced by its decompressed bytes; anything else
// stays as it is. Throws GzipError.
Bytes InflateIfCompressed(Bytes data);

}  // namespace qv::Assets::Network

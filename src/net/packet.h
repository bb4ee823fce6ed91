// A request frame ready to send: one contiguous array that already holds its length prefix, and
// how much of it the socket has taken. Owned by the connection's send side, one thread at a time.
#pragma once

#include <cstdint>

#include "net/bytes.h"
#include "net/date_time_ex.h"

namespace qv::Assets::Network {

namespace Interface {

class IPacket {
 public:
  virtual ~IPacket() = default;
  // Payload bytes already handed to the socket.
  virtual int32_t SentSize() const = 0;
  virtual void set_SentSize(int32_t size) = 0;
  virtual Utility::DateTime CreatedTime() const = 0;
  virtual const Bytes& Payload() const = 0;
  virtual bool IsSent() const = 0;
};

}  // namespace Interface

class Packet final : public Interface::IPacket {
 public:
  // Stamps the packet with the cached current UTC time.
  explicit Packet(Bytes payload) : CreatedTime_(Utility::DateTimeEx::UtcNow()), Payload_(std::move(payload)) {}

  int32_t SentSize() const override { return SentSize_; }
  void set_SentSize(int32_t size) override { SentSize_ = size; }
  Utility::DateTime CreatedTime() const override { return CreatedTime_; }
  const Bytes& Payload() const override { return Payload_; }
  bool IsSent() const override { return static_cast<size_t>(SentSize_) == Payload_.size(); }

 private:
  Utility::DateTime CreatedTime_;
  Bytes Payload_;
  int32_t SentSize_ = 0;
};

}  // namespace qv::Assets::Network

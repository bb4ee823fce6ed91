// Decoding of the server's answer frames out of the head of a receive buffer. Stateless; any
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "net/messages.h"

namespace qv::Assets::Network {

// A frame that breaks the protocol: a bad length, data outside the frame, a type the client
// does not accept. The connection closes on it.
class ProtocolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace Interface {

class IResponseProtocol {
 public:
  virtual ~IResponseProtocol() = default;
  virtual std::shared_ptr<IResponse> Parse(ByteSegment buffer, int& readlength) = 0;
};

}  // namespace Interface

class ResponseProtocol final : public Interface::IResponseProtocol {
 public:
  // Largest length field of an answer frame.
  static constexpr int32_t MaxLength = 0x40000;
  // Fixed part of an answer body: message id, type, error code, command id, data length.
  static constexpr int32_t MinLength = 20;

  // Decodes at most one frame from the start of `buffer`. Returns the message with `readlength`
  // set to the bytes the frame occupies; or null with `readlength` 0 while the frame is not
  // complete. Throws ProtocolError for a frame that breaks the protocol (a bad length is refused
  // as soon as its four bytes are there), and GzipError for compressed data that does not decode.
  std::shared_ptr<Interface::IResponse> Parse(ByteSegment buffer, int& readlength) override;
};

}  // namespace qv::Assets::Network

// Gathers whole answer frames out of a connection's received byte stream: every complete frame
// is decoded and delivered in stream order, and only an incomplete tail is carried over to the
// next receive. The carry-over is bounded by one largest frame plus one receive, since a bad
// length is refused as soon as its four bytes are there. Belongs to the receive side: one
// receive at a time.
#pragma once

#include <exception>
#include <memory>

#include "net/bytes.h"
#include "net/response_protocol.h"

namespace qv::Assets::Network {

class FrameReader {
 public:
  // `carryCapacity`: the first capacity of the carry-over, reserved when it is first needed.
  explicit FrameReader(size_t carryCapacity) : carry_capacity_(carryCapacity) {}

  // Decodes `received` after whatever was carried over. The sink gets, for each decode attempt,
  // BeforeDecode(), then OnMessage(message) when a frame came out (and must return before the
  // next decode), or OnProtocolError(error) when the frame broke the protocol; after an error
  // the rest of these bytes is dropped.
  template <class Sink>
  void Process(ByteSegment received, Sink& sink);

  // Bytes of an incomplete frame waiting for the next receive.
  size_t carried() const { return carry_.size(); }
  // Drops the carry-over and its memory (the receive side has stopped).
  void Release() { Bytes().swap(carry_); }

 private:
  ResponseProtocol protocol_;
  Bytes carry_;
  size_t carry_capacity_;
};

template <class Sink>
void FrameReader::Process(ByteSegment received, Sink& sink) {
  // Frames are decoded in place, out of the receive buffer or, when a frame was carried over,
  // out of the carry-over.
  const bool fromCarry = !carry_.empty();
  if (fromCarry) AppendBytes(carry_, received);
  const ByteSegment segment = fromCarry ? ByteSegment(carry_) : received;
  size_t offset = 0;
  for (;;) {
    sink.BeforeDecode();
    const ByteSegment rest = segment.subspan(offset);
    int readlength = 0;
    std::shared_ptr<Interface::IResponse> message;
    try {
      message = protocol_.Parse(rest, readlength);
    } catch (const std::exception& e) {
      sink.OnProtocolError(e);
      readlength = static_cast<int>(rest.size());
    }
    if (message) sink.OnMessage(message);
    if (readlength == 0) {
      if (fromCarry) {
        carry_.erase(carry_.begin(), carry_.begin() + static_cast<std::ptrdiff_t>(offset));
      } else {
        if (carry_.capacity() == 0) carry_.reserve(carry_capacity_);
        carry_.assign(rest.begin(), rest.end());
      }
      return;
    }
    offset += static_cast<size_t>(readlength);
    if (offset == segment.size()) {
      carry_.clear();
      return;
    }
  }
}

}  // namespace qv::Assets::Network

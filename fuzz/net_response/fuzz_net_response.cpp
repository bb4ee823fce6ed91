// The answer decoder under arbitrary byte streams cut into arbitrary receives: the first bytes
// of the input choose the cut points, the rest is the stream. Whatever arrives, decoding must
// stay inside its buffers, keep its carry-over bounded and hand out only well-formed messages.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

#include "net/frame_reader.h"
#include "net/messages.h"
#include "net/response_protocol.h"

namespace {

using namespace qv::Assets::Network;

void Check(bool condition) {
  if (!condition) std::abort();
}

struct CheckingSink {
  bool failed = false;
  void BeforeDecode() {}
  void OnMessage(const std::shared_ptr<Interface::IResponse>& message) {
    Check(message != nullptr);
    Check(message->Data().size() <= kMaxInflatedAnswerSize);
    if (message->MessageType() == Interface::MessageType::Broadcast) Check(message->MessageId() == 0);
    if (message->MessageType() == Interface::MessageType::Pong) Check(message->Data().empty());
  }
  void OnProtocolError(const std::exception&) { failed = true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<size_t> cuts;
  const size_t pieces = input.ConsumeIntegralInRange<size_t>(1, 16);
  for (size_t i = 0; i < pieces; ++i) cuts.push_back(input.ConsumeIntegralInRange<size_t>(1, 9000));
  const std::vector<uint8_t> stream = input.ConsumeRemainingBytes<uint8_t>();

  // One frame straight from the start of the stream.
  int readlength = -1;
  try {
    if (ResponseProtocol().Parse(stream, readlength)) Check(readlength >= 24 && size_t(readlength) <= stream.size());
  } catch (const std::exception&) {
  }

  // The stream as receives, as a connection gathers it; a connection stops at a protocol error.
  FrameReader reader(8192);
  CheckingSink sink;
  size_t at = 0;
  for (size_t i = 0; at < stream.size() && !sink.failed; ++i) {
    const size_t n = std::min(cuts[i % cuts.size()], stream.size() - at);
    reader.Process(ByteSegment(stream.data() + at, n), sink);
    at += n;
    Check(reader.carried() < 4 + static_cast<size_t>(ResponseProtocol::MaxLength) + n);
  }
  return 0;
}

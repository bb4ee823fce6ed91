/*
 * Turns the head of a receive buffer into one message object. Parse checks the length prefix
 * first, returns null until the whole frame is there, reads five fixed integers in place and then
 * picks the message class by type. It keeps nothing between calls, so the caller advances by
 * readlength and calls again for the next frame.
 */
#include "net/response_protocol.h"

#include <string>

namespace qv::Assets::Network {

using Interface::MessageType;

std::shared_ptr<Interface::IResponse> ResponseProtocol::Parse(ByteSegment buffer, int& readlength) {
  readlength = 0;
  if (buffer.size() < 4) return nullptr;
  const uint8_t* at = buffer.data();
  const int32_t length = ReadInt32LE(at);
  if (length < MinLength || length > MaxLength) throw ProtocolError("Bad protocol");
  // The length field does not count its own four bytes: length 25 makes a frame of 29 bytes with
  // room for 5 data bytes.
  const size_t frame = 4 + static_cast<size_t>(length);
  if (buffer.size() < frame) return nullptr;

  const int32_t messageId = ReadInt32LE(at + 4);
  const auto type = static_cast<MessageType>(ReadInt32LE(at + 8));
  const int32_t errorCode = ReadInt32LE(at + 12);
  const int32_t commandId = ReadInt32LE(at + 16);
  const int32_t dataLength = ReadInt32LE(at + 20);
  // dataLength may be smaller than the room left; the spare bytes are skipped, as readlength
  // covers the whole frame.
  if (dataLength < 0 || dataLength > length - MinLength) throw ProtocolError("Bad protocol");

  // Only the data bytes are copied out; the fixed fields were read in place.
  auto data = [&] { return Bytes(at + 24, at + 24 + dataLength); };
  std::shared_ptr<Interface::IResponse> message;
  switch (type) {
    case MessageType::Pong:
      message = std::make_shared<Pong>(messageId, errorCode);
      break;
    case MessageType::Response:
      message = std::make_shared<Response>(messageId, commandId, errorCode, data());
      break;
    case MessageType::Broadcast:
      message = std::make_shared<Broadcast>(commandId, data());
      break;
    case MessageType::ResponseV2:
      message = std::make_shared<ResponseV2>(messageId, commandId, errorCode, data());
      break;
    case MessageType::BroadcastV2:
      message = std::make_shared<BroadcastV2>(commandId, data());
      break;
    default:
      throw ProtocolError("Bad message type: " + Interface::ToString(type));
  }
  // Set last, so a throw above leaves it at 0.
  readlength = static_cast<int>(frame);
  return message;
}

}  // namespace qv::Assets::Network

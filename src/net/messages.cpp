/*
 * Names the message types for text output and unpacks compressed answers while they are being
 * constructed, so a finished ResponseV2 or BroadcastV2 already holds plain bytes.
 */
#include "net/messages.h"

#include "services/compression/game_compress.h"

namespace qv::Assets::Network {

std::string Interface::ToString(MessageType type) {
  switch (type) {
    case MessageType::Ping:
      return "Ping";
    case MessageType::Pong:
      return "Pong";
    case MessageType::Request:
      return "Request";
    case MessageType::Response:
      return "Response";
    case MessageType::Broadcast:
      return "Broadcast";
    case MessageType::RequestV2:
      return "RequestV2";
    case MessageType::ResponseV2:
      return "ResponseV2";
    case MessageType::BroadcastV2:
      return "BroadcastV2";
  }
  return std::to_string(static_cast<int32_t>(type));
}

Bytes InflateIfCompressed(Bytes data) {
  static constexpr uint8_t kGzipHead[] = {0x1F, 0x8B, 0x08, 0x00};
  // The size test comes first so that std::equal never reads past a short input. A gzip stream
  // with a non-zero flag byte, such as 1F 8B 08 08, does not match and is returned unchanged.
  if (data.size() < sizeof kGzipHead || !std::equal(std::begin(kGzipHead), std::end(kGzipHead), data.begin()))
    return data;
  return GameCompress::DeCompress(data, kMaxInflatedAnswerSize);
}

// Inflating happens before the base is built, so a GzipError leaves no half-made message.
ResponseV2::ResponseV2(int32_t messageId, int32_t commandId, int32_t errorCode, Bytes data)
    : Response(messageId, commandId, errorCode, InflateIfCompressed(std::move(data))) {}

BroadcastV2::BroadcastV2(int32_t commandId, Bytes data) : Broadcast(commandId, InflateIfCompressed(std::move(data))) {}

}  // namespace qv::Assets::Network

/*
 * Lays out a request as one length-prefixed frame: message id, type, command id and data, then
 * user id and token when both are present.
 */
#include "net/request_protocol.h"

namespace qv::Assets::Network {

std::unique_ptr<Interface::IPacket> RequestProtocol::Build(const Interface::IRequest& request) {
  const Bytes& data = request.Data();
  const std::string& token = request.Token();
  const bool authenticated = request.UserId() > 0 && !token.empty();
  // 16 is three 4-byte integers plus the data's length prefix; 8 is the user id plus the token's
  // prefix. Ten data bytes and a five-byte token give 39, and the frame takes 43 with its own
  // prefix, which does not count itself.
  const size_t body = 16 + data.size() + (authenticated ? 8 + token.size() : 0);

  // The length prefix and the body go into one array, so the packet is never copied again.
  Bytes payload;
  payload.reserve(4 + body);
  Write(payload, static_cast<int32_t>(body));
  Write(payload, request.MessageId());
  Write(payload, request.MessageType());
  Write(payload, request.CommandId());
  Write(payload, data);
  if (authenticated) {
    Write(payload, request.UserId());
    Write(payload, token);
  }
  return std::make_unique<Packet>(std::move(payload));
}

Bytes RequestProtocol::GetBytesWithLength(ByteSegment bytes) {
  Bytes out;
  out.reserve(4 + bytes.size());
  Write(out, bytes);
  return out;
}

Bytes RequestProtocol::GetStringBytes(std::string_view text) { return GetBytes(text); }

}  // namespace qv::Assets::Network

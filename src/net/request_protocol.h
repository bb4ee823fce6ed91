// Encoding of the client's outgoing frames: length-prefixed little-endian bodies of message id,
// message type, command id and data, with the user id and token when the request is
// authenticated. Stateless; any thread.
#pragma once

#include <concepts>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "net/messages.h"
#include "net/packet.h"

namespace qv::Assets::Network {

namespace Interface {

class IRequestProtocol {
 public:
  virtual ~IRequestProtocol() = default;
  virtual std::unique_ptr<IPacket> Build(const IRequest& request) = 0;
};

}  // namespace Interface

class RequestProtocol final : public Interface::IRequestProtocol {
 public:
  // The request frame of `request`. The authentication part (user id and token) is written when
  // the user id is above 0 and the token is not empty. No size limit applies to requests.
  std::unique_ptr<Interface::IPacket> Build(const Interface::IRequest& request) override;

  // The byte count as a 32-bit little-endian integer, then the bytes.
  static Bytes GetBytesWithLength(ByteSegment bytes);
  // The UTF-8 bytes of `text` prefixed by their count (texts are UTF-8 throughout the client).
  static Bytes GetStringBytes(std::string_view text);

  // The wire bytes of one value: a byte as itself; bool as 1 or 0; 32- and 64-bit integers,
  // floats and doubles in 4 or 8 little-endian bytes; enumerations of 32-bit values as their
  // value; byte arrays and texts as a 4-byte count and the bytes. Other types do not compile.
  template <class T>
  static Bytes GetBytes(const T& value) {
    Bytes out;
    Write(out, value);
    return out;
  }
  // Appends GetBytes(value) to `stream`.
  template <class T>
  static void Write(Bytes& stream, const T& value);
};

template <class T>
void RequestProtocol::Write(Bytes& stream, const T& value) {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<V, bool>) {
    AppendLE(stream, value ? 1 : 0, 1);
  } else if constexpr (std::is_same_v<V, uint8_t>) {
    AppendLE(stream, value, 1);
  } else if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t>) {
    AppendLE(stream, static_cast<uint64_t>(value), sizeof(V));
  } else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>) {
    using Raw = std::conditional_t<sizeof(V) == 4, uint32_t, uint64_t>;
    Raw raw;
    std::memcpy(&raw, &value, sizeof raw);
    AppendLE(stream, raw, sizeof raw);
  } else if constexpr (std::is_enum_v<V>) {
    static_assert(sizeof(std::underlying_type_t<V>) == 4, "only enumerations with 32-bit values go on the wire");
    AppendLE(stream, static_cast<uint32_t>(value), 4);
  } else if constexpr (std::is_convertible_v<const V&, ByteSegment>) {
    ByteSegment bytes = value;
    AppendInt32LE(stream, static_cast<int32_t>(bytes.size()));
    AppendBytes(stream, bytes);
  } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
    std::string_view text = value;
    AppendInt32LE(stream, static_cast<int32_t>(text.size()));
    AppendBytes(stream, ByteSegment(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  } else {
    static_assert(!sizeof(V), "Unsupported type of value");
  }
}

}  // namespace qv::Assets::Network

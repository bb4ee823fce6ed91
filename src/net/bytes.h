// Byte arrays of the socket client and the little-endian integer access of its wire format.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace qv::Assets::Network {

using Bytes = std::vector<uint8_t>;
// A view of bytes (array, offset, count) that someone else owns.
using ByteSegment = std::span<const uint8_t>;

// The 32-bit little-endian value at `at`; the caller has checked the bounds.
inline int32_t ReadInt32LE(const uint8_t* at) {
  uint32_t v = uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
  return static_cast<int32_t>(v);
}

// Stores the `width` low-order bytes of `v` at `at`, least significant first.
inline void StoreLE(uint8_t* at, uint64_t v, int width) {
  for (int i = 0; i < width; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Appends the `width` low-order bytes of `v`, least significant first.
inline void AppendLE(Bytes& out, uint64_t v, int width) {
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(width));
  StoreLE(out.data() + at, v, width);
}

inline void AppendInt32LE(Bytes& out, int32_t v) { AppendLE(out, static_cast<uint32_t>(v), 4); }

inline void AppendBytes(Bytes& out, ByteSegment bytes) {
  if (bytes.empty()) return;
  const size_t at = out.size();
  out.resize(at + bytes.size());
  std::memcpy(out.data() + at, bytes.data(), bytes.size());
}

}  // namespace qv::Assets::Network

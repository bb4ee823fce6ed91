// A 128-bit hash: the version key of a bundle in the manifest and in the bundle cache. Its text
// form is 32 lower-case hexadecimal digits, first byte first. A plain value; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Hash128 {
 public:
  // The all-zero hash: what text that is no hash parses to (and the cache key of version 0).
  constexpr Hash128() = default;
  explicit constexpr Hash128(const std::array<uint8_t, 16>& bytes) : bytes_(bytes) {}
  // From two 64-bit halves, the high half first (big-endian in the byte form).
  Hash128(uint64_t high, uint64_t low);

  // Exactly 32 hexadecimal digits (either case); anything else gives the all-zero hash.
  static Hash128 Parse(std::string_view text);
  // The hash that stands for an integer bundle version in the cache.
  static Hash128 FromVersion(uint32_t version) { return Hash128(0, version); }

  std::string ToString() const;
  // True for every hash but the all-zero one.
  bool isValid() const;
  const std::array<uint8_t, 16>& bytes() const { return bytes_; }

  friend bool operator==(const Hash128&, const Hash128&) = default;
  friend auto operator<=>(const Hash128&, const Hash128&) = default;

 private:
  std::array<uint8_t, 16> bytes_{};
};

}  // namespace engine

template <>
struct std::hash<engine::Hash128> {
  size_t operator()(const engine::Hash128& h) const noexcept {
    size_t v = 0;
    for (uint8_t b : h.bytes()) v = v * 131 + b;
    return v;
  }
};

// Base64 in the standard alphabet with padding (RFC 4648). Any thread may call these.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

std::string Base64Encode(std::span<const uint8_t> bytes);

// None unless `text` is canonical Base64: whitespace (space, tab, CR, LF) may appear anywhere
// and is skipped; the rest must be whole four-character groups, padding only at the end.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace qv

// Whole numbers written in decimal, as amounts and stored values are: optional spaces around an
// optional sign and at least one digit. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qv::QuorvanUI {

// The number, or none for a text that is not one or lies outside 64 bits.
std::optional<int64_t> ParseDecimal(std::string_view text);

}  // namespace qv::QuorvanUI

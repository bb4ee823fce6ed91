/*
 * Converts a double through its 15-digit text: 42.0 reads as "42" and gives 42, while 1.5 leaves
 * ".5" unread and throws.
 */
#include "platform/number_text.h"

#include <fmt/format.h>
#include <charconv>
#include <stdexcept>

namespace qv {

int64_t LongFromNumberText(double value) {
  const std::string text = fmt::format("{:.15G}", value);
  int64_t out = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (error != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument("\"" + text + "\" is not a whole number");
  return out;
}

}  // namespace qv

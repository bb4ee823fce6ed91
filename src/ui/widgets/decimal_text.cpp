/*
 * Parses a trimmed decimal text strictly, giving no value rather than a partial one.
 */
#include "ui/widgets/decimal_text.h"

#include <charconv>

namespace qv::QuorvanUI {

std::optional<int64_t> ParseDecimal(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  // from_chars takes a minus but no plus, so the plus is stripped above and a second sign, as in
  // "+-5", is refused here.
  if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace qv::QuorvanUI

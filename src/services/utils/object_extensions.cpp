/*
 * Number parsing that yields 0 for whatever is not entirely a fitting decimal integer, and brace
 * doubling for format strings.
 */
#include "services/utils/object_extensions.h"

#include <charconv>

namespace qv {

namespace {

template <class I>
I ParseOrZero(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return 0;
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  // from_chars accepts "-" but not "+", so one plus is dropped. "+-5" keeps its plus and therefore
  // gives 0.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  I value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "12a" and "4.2" give 0, as does overflow.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

int32_t ObjectExtensions::ToInt(std::string_view input) { return ParseOrZero<int32_t>(input); }

int64_t ObjectExtensions::ToLong(std::string_view input) { return ParseOrZero<int64_t>(input); }

std::string ObjectExtensions::ToFormatSafeString(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (char c : input) {
    out.push_back(c);
    if (c == '{' || c == '}') out.push_back(c);
  }
  return out;
}

}  // namespace qv

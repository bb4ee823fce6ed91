/*
 * Formats one number through a composite pattern such as "{0,8:f1}". FormatValueText copies
 * literal text and splits each item into argument, alignment and number format; Numeric then picks
 * a fixed, grouped, percent or custom layout. The helpers work on fixed-point text, and an empty
 * optional from them means the format is refused, which the caller turns into an error message.
 */
#include "ui/widgets/value_text_format.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace qv::QuorvanUI {

namespace {

constexpr int kMaxDigits = 15;

// The value rounded half away from zero to `decimals` digits, as fixed-point text.
std::string Fixed(double value, int decimals) {
  // Rounds before formatting because fmt alone rounds an exact half to even: 2.5 with no decimals
  // gives 3 here, not 2.
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0) rounded = 0;  // no "-0"
  return fmt::format("{:.{}f}", rounded, decimals);
}

// Puts "," between groups of three digits of the integer part of fixed-point text.
std::string Grouped(const std::string& fixed) {
  const size_t start = fixed[0] == '-' ? 1 : 0;
  size_t end = fixed.find('.');
  if (end == std::string::npos) end = fixed.size();
  std::string out = fixed.substr(0, start);
  for (size_t i = start; i < end; ++i) {
    out += fixed[i];
    // A comma follows a digit when the digits left before the point are a multiple of three:
    // "-1234567.5" becomes "-1,234,567.5".
    const size_t left = end - i - 1;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out + fixed.substr(end);
}

std::optional<int> DigitCount(std::string_view digits, int fallback) {
  if (digits.empty()) return fallback;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
    // Tested inside the loop, so a long run of digits is refused before n can overflow.
    if (n > kMaxDigits) return std::nullopt;
  }
  return n;
}

// A custom pattern: literal text around one run of "0", "#", "," and at most one ".".
std::optional<std::string> Custom(std::string_view pattern, double value) {
  // The first "0" or "#" starts the number; what stands before the run and after it is copied as
  // literal text.
  const size_t first = pattern.find_first_of("0#");
  if (first == std::string_view::npos) return std::nullopt;
  size_t last = first;
  while (last < pattern.size() && std::string_view("0#,.").find(pattern[last]) != std::string_view::npos) ++last;
  const std::string_view run = pattern.substr(first, last - first);
  const size_t point = run.find('.');
  if (point != std::string_view::npos && run.find('.', point + 1) != std::string_view::npos) return std::nullopt;
  const std::string_view whole = run.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : run.substr(point + 1);
  int minWhole = 0, zeros = 0, places = 0;
  for (char c : whole) minWhole += c == '0';
  for (char c : fraction) {
    if (c == ',') return std::nullopt;
    zeros += c == '0';
    ++places;
  }
  if (places > kMaxDigits || minWhole > kMaxDigits) return std::nullopt;
  std::string fixed = Fixed(value, places);
  // Optional ("#") decimals are dropped from the end while they are zeros.
  if (places > 0) {
    // Only the "#" places may go. For 1.5 in "0.0##" the text "1.500" may shrink to three
    // characters, "1.5"; for 2 in "0.##" it shrinks to "2." and then loses the point.
    size_t keep = fixed.size() - static_cast<size_t>(places - zeros);
    while (fixed.size() > keep && fixed.back() == '0') fixed.pop_back();
    if (fixed.back() == '.') fixed.pop_back();
  }
  const bool negative = fixed[0] == '-';
  std::string digits = negative ? fixed.substr(1) : fixed;
  size_t wholeLength = digits.find('.');
  if (wholeLength == std::string::npos) wholeLength = digits.size();
  // Without a "0" in the whole part, a lone zero is dropped: 0.5 in "#.##" gives ".5", and 0 in
  // "#" gives an empty number, hence the empty test before grouping.
  if (wholeLength == 1 && digits[0] == '0' && minWhole == 0) digits.erase(0, 1), wholeLength = 0;
  if (static_cast<int>(wholeLength) < minWhole) digits.insert(0, static_cast<size_t>(minWhole) - wholeLength, '0');
  std::string number = (negative ? "-" : "") + digits;
  // Grouping comes after the zero padding, so padded zeros are grouped too: 7 in "0,000" gives
  // "0,007".
  if (whole.find(',') != std::string_view::npos && !number.empty()) number = Grouped(number);
  return std::string(pattern.substr(0, first)) + number + std::string(pattern.substr(last));
}

std::optional<std::string> Numeric(std::string_view spec, double value) {
  // Narrowed to float so that a value which began as the float 0.1 prints as "0.1" and not with
  // the extra digits of its double form.
  if (spec.empty()) return fmt::format("{}", static_cast<float>(value));
  const char kind = spec[0];
  // Two decimals when no count follows the letter. For a custom pattern this result is ignored, so
  // its being empty there does no harm.
  const std::optional<int> digits = DigitCount(spec.substr(1), 2);
  switch (kind) {
    case 'F':
    case 'f':
      if (digits) return Fixed(value, *digits);
      break;
    case 'N':
    case 'n':
      if (digits) return Grouped(Fixed(value, *digits));
      break;
    case 'P':
    case 'p':
      // The value is a fraction: 0.256 with "P" gives "25.60 %".
      if (digits) return Grouped(Fixed(value * 100, *digits)) + " %";
      break;
    default:
      return Custom(spec, value);
  }
  return std::nullopt;
}

}  // namespace

// Builds the result aside and assigns `out` only on success; on failure `out` keeps its content
// and `error` says why.
bool FormatValueText(std::string_view format, double value, std::string& out, std::string& error) {
  std::string text;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        text += '}';
        ++i;
        continue;
      }
      error = "unmatched '}'";
      return false;
    }
    if (c != '{') {
      text += c;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      text += '{';
      ++i;
      continue;
    }
    const size_t close = format.find('}', i);
    if (close == std::string_view::npos) {
      error = "unmatched '{'";
      return false;
    }
    std::string_view item = format.substr(i + 1, close - i - 1);
    i = close;
    std::string_view spec;
    // The colon is split off before the comma is sought, so the comma in "{0,8:#,##0}" after the
    // colon stays in the number format and only the 8 is read as alignment.
    if (const size_t colon = item.find(':'); colon != std::string_view::npos) {
      spec = item.substr(colon + 1);
      item = item.substr(0, colon);
    }
    int align = 0;
    if (const size_t comma = item.find(','); comma != std::string_view::npos) {
      const std::string alignText(item.substr(comma + 1));
      char* end = nullptr;
      const long parsed = std::strtol(alignText.c_str(), &end, 10);
      // The whole text must parse as a number, and widths beyond 100 either way are refused, which
      // bounds the padding.
      if (alignText.empty() || *end != '\0' || std::labs(parsed) > 100) {
        error = "bad alignment '" + alignText + "'";
        return false;
      }
      align = static_cast<int>(parsed);
      item = item.substr(0, comma);
    }
    if (item != "0") {
      error = "no argument '" + std::string(item) + "' (only {0})";
      return false;
    }
    std::optional<std::string> number = Numeric(spec, value);
    if (!number) {
      error = "bad number format '" + std::string(spec) + "'";
      return false;
    }
    const size_t width = static_cast<size_t>(std::abs(align));
    if (number->size() < width) {
      // A positive width pads on the left and a negative one on the right: "42" becomes "   42"
      // with 5 and "42   " with -5.
      if (align > 0) number->insert(0, width - number->size(), ' ');
      if (align < 0) number->append(width - number->size(), ' ');
    }
    text += *number;
  }
  out = std::move(text);
  return true;
}

std::string TwoDigits(long long value) {
  // The sign is written apart so that it does not use up the width: -5 gives "-05".
  return (value < 0 ? "-" : "") + fmt::format("{:02}", value < 0 ? -value : value);
}

}  // namespace qv::QuorvanUI

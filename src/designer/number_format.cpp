/*
 * Formats a number by splitting the pattern into leading text, placeholders and trailing text,
 * rounding the absolute value, then trimming or padding its digits. For 2.5, "x0.0#s" demands one
 * decimal and allows two, so "2.50" loses its last zero and gives "x2.5s". The minus sign goes
 * after the leading text.
 */
#include "designer/number_format.h"

#include <cmath>
#include <cstdio>

namespace qv::UDesign {

std::string FormatNumber(double value, std::string_view pattern) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  const size_t first = pattern.find_first_of("0#.");
  // Without a placeholder the value is not shown at all.
  if (first == std::string_view::npos) return std::string(pattern);
  const size_t last = pattern.find_last_of("0#.");
  const std::string_view body = pattern.substr(first, last - first + 1);
  const size_t point = body.find('.');
  const std::string_view whole = body.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
  int minWhole = 0;
  for (char c : whole) minWhole += c == '0';
  int minDecimals = 0;
  int maxDecimals = 0;
  for (char c : fraction) {
    // A '0' makes every decimal before it required too: "0.#0" demands two.
    if (c == '0') minDecimals = maxDecimals + 1;
    if (c == '0' || c == '#') ++maxDecimals;
  }
  // Half away from zero at the pattern's last decimal (printf rounds half to even).
  const double scale = std::pow(10.0, maxDecimals);
  const double rounded = std::round(std::fabs(value) * scale) / scale;
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.*f", maxDecimals, rounded);
  std::string text = digits;
  std::string intPart = text.substr(0, text.find('.'));
  std::string fracPart = maxDecimals > 0 ? text.substr(text.find('.') + 1) : std::string();
  while (static_cast<int>(fracPart.size()) > minDecimals && fracPart.back() == '0') fracPart.pop_back();
  // "#.00" shows 0.5 as ".50".
  if (intPart == "0" && minWhole == 0) intPart.clear();
  while (static_cast<int>(intPart.size()) < minWhole) intPart.insert(0, "0");
  // The sign depends on the rounded value, so -0.004 under "0.00" shows as "0.00".
  const bool negative = value < 0 && (rounded != 0);
  std::string out(pattern.substr(0, first));
  if (negative) out += '-';
  out += intPart;
  if (!fracPart.empty()) out += "." + fracPart;
  out += pattern.substr(last + 1);
  return out;
}

}  // namespace qv::UDesign

// The texts of numbers that value widgets show: composite formats of one argument ("{0}",
// "{0:f0}", "{0,8:N2}", "Lv.{0:00}"), with the standard numeric formats F, N and P (an optional
// digit count) and custom patterns of "0", "#", "." and ","; "{{" and "}}" stand for braces.
// Any thread.
#pragma once

#include <string>
#include <string_view>

namespace qv::QuorvanUI {

// Formats `value` by `format` into `out`; false (out unchanged, `error` says why) for a format
// that is not well-formed, names another argument than 0 or uses a numeric format not listed.
bool FormatValueText(std::string_view format, double value, std::string& out, std::string& error);

// The whole number as at least two digits, as "{0:00}" shows it: 5 "05", 125 "125", -5 "-05".
std::string TwoDigits(long long value);

}  // namespace qv::QuorvanUI

// Numbers shown through a custom numeric pattern such as "00.00": '0' is a digit that is always
// written, '#' one written only when it carries something, '.' the decimal point; text before
// the first and after the last placeholder is written as it stands. The value is rounded half
// away from zero to the pattern's decimals; integer digits beyond the pattern's are all
// written. "00.00" shows 3.5 as "03.50" and 123.456 as "123.46".
#pragma once

#include <string>
#include <string_view>

namespace qv::UDesign {

std::string FormatNumber(double value, std::string_view pattern);

}  // namespace qv::UDesign

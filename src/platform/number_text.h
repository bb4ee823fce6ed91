// Numbers that scripts hand over as doubles where the SDK takes other kinds. Stateless.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

// The 64-bit integer a double stands for, read from its text in the general number format (15
// significant digits): a fraction, an exponent form (magnitudes of 1e15 and more), NaN or an
// infinity is no plain integer and throws std::invalid_argument.
int64_t LongFromNumberText(double value);

}  // namespace qv

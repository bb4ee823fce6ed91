// Turns the bytes of a text file into UTF-8 text by their byte-order mark: UTF-8 (mark
// dropped), UTF-16 or UTF-32 in either byte order (converted), or UTF-8 when there is none.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Code units that do not form a character become U+FFFD. UTF-8 input is kept byte for byte.
std::string DecodeTextWithBom(std::string_view bytes);

}  // namespace qv

// The string model of text that is indexed, counted and hashed per UTF-16 code unit (the text
// generator's characters, rich-text positions, input filters). The rest of the program keeps
// UTF-8; these helpers convert at the border. Bytes that are not UTF-8 and unpaired surrogates
// become U+FFFD, one code unit each, so that a round trip keeps every index. Any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf16 {

inline constexpr char16_t kReplacement = u'\uFFFD';

inline bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
inline bool IsSurrogatePair(char16_t high, char16_t low) { return IsHighSurrogate(high) && IsLowSurrogate(low); }

// The code point that starts at unit `i`: a pair gives its supplementary code point, any other
// unit (an unpaired surrogate too) itself. `i` must be inside the text.
char32_t CodePointAt(std::u16string_view text, size_t i);
// Units of the code point that starts at `i`: 2 for a pair, else 1.
inline size_t CodePointUnits(std::u16string_view text, size_t i) {
  return i + 1 < text.size() && IsSurrogatePair(text[i], text[i + 1]) ? 2 : 1;
}

std::u16string FromUtf8(std::string_view utf8);
// Into `out` (replacing its content, keeping its capacity).
void FromUtf8(std::string_view utf8, std::u16string& out);
std::string ToUtf8(std::u16string_view text);
// Code units the UTF-8 text has as UTF-16.
size_t Length(std::string_view utf8);
// The text with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view utf8);
bool IsValidUtf8(std::string_view utf8);

}  // namespace engine::utf16

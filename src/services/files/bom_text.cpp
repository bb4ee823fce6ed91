/*
 * Picks a decoder by comparing the start of the bytes with a table of marks, then rebuilds the
 * rest as UTF-8. The UTF-16 and UTF-32 paths read fixed-width units and pass each code point to
 * one encoder, which also replaces invalid values, so the decoders need not check for them.
 */
#include "services/files/bom_text.h"

#include <cstdint>

namespace qv {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Mark {
  std::string_view bytes;
  size_t unitWidth;  // 1 for UTF-8
  bool bigEndian;
};

// UTF-32 LE first: its mark starts with the UTF-16 LE one.
constexpr Mark kMarks[] = {
    {std::string_view("\xFF\xFE\x00\x00", 4), 4, false},
    {std::string_view("\x00\x00\xFE\xFF", 4), 4, true},
    {"\xEF\xBB\xBF", 1, false},
    {"\xFF\xFE", 2, false},
    {"\xFE\xFF", 2, true},
};

// For example, U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Reads from the most significant byte down in either order: the little-endian bytes 3D D8 give
// 0xD83D. The caller makes sure that `width` bytes are left at `at`.
uint32_t Unit(std::string_view bytes, size_t at, size_t width, bool bigEndian) {
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) {
    const uint32_t b = static_cast<uint8_t>(bytes[at + (bigEndian ? i : width - 1 - i)]);
    value = value << 8 | b;
  }
  return value;
}

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  for (; i + 2 <= bytes.size(); i += 2) {
    const uint32_t unit = Unit(bytes, i, 2, bigEndian);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 4 <= bytes.size()) {
      const uint32_t low = Unit(bytes, i + 2, 2, bigEndian);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step below skips
        // the low half; without a match, the second unit is read again on its own.
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    AppendUtf8(out, unit);  // a lone surrogate turns into U+FFFD there
  }
  // An odd byte left at the end cannot form a unit, so it shows as one replacement character
  // instead of vanishing.
  if (i < bytes.size()) AppendUtf8(out, kReplacement);
  return out;
}

std::string FromUtf32(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  for (; i + 4 <= bytes.size(); i += 4) AppendUtf8(out, Unit(bytes, i, 4, bigEndian));
  // One to three leftover bytes together give a single replacement character.
  if (i < bytes.size()) AppendUtf8(out, kReplacement);
  return out;
}

}  // namespace

std::string DecodeTextWithBom(std::string_view bytes) {
  for (const Mark& mark : kMarks) {
    if (!bytes.starts_with(mark.bytes)) continue;
    const std::string_view body = bytes.substr(mark.bytes.size());
    // The body is returned unchecked, so malformed UTF-8 passes through as it is.
    if (mark.unitWidth == 1) return std::string(body);
    return mark.unitWidth == 2 ? FromUtf16(body, mark.bigEndian) : FromUtf32(body, mark.bigEndian);
  }
  return std::string(bytes);
}

}  // namespace qv

/*
 * Converts text between UTF-8 and UTF-16 through ICU, substituting a replacement character for
 * malformed input. Both directions work slice by slice: they grow the output to its worst case,
 * let ICU write into it, then trim it to what was written. Counting and validating decode one
 * sequence at a time and build no string, and sanitizing joins the validation with a round trip.
 */
#include "engine/ui/text/unicode/utf16.h"

#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <limits>

namespace engine::utf16 {

char32_t CodePointAt(std::u16string_view text, size_t i) {
  const char16_t c = text[i];
  if (i + 1 < text.size() && IsSurrogatePair(c, text[i + 1])) {
    // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
  }
  return c;
}

namespace {

// ICU takes int32_t lengths; longer texts are converted in slices cut at code point borders.
constexpr size_t kSlice = static_cast<size_t>(std::numeric_limits<int32_t>::max() / 4);

size_t Utf8SliceEnd(std::string_view s, size_t from) {
  size_t end = std::min(s.size(), from + kSlice);
  // Back up over continuation bytes so no sequence is cut in two.
  for (int k = 0; k < 3 && end < s.size() && end > from && (static_cast<uint8_t>(s[end]) & 0xC0) == 0x80; ++k) --end;
  return end;
}

}  // namespace

void FromUtf8(std::string_view utf8, std::u16string& out) {
  out.clear();
  for (size_t from = 0; from < utf8.size();) {
    const size_t end = Utf8SliceEnd(utf8, from);
    const auto* src = utf8.data() + from;
    const auto len = static_cast<int32_t>(end - from);
    const size_t at = out.size();
    // A UTF-8 byte never gives more than one UTF-16 unit.
    out.resize(at + static_cast<size_t>(len));
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data() + at, len, &written, src, len, kReplacement, nullptr, &status);
    // Output that fills the buffer exactly leaves no room for a terminator; ICU reports that as a
    // warning, which U_SUCCESS accepts. On a real error the slice adds nothing.
    out.resize(U_SUCCESS(status) ? at + static_cast<size_t>(written) : at);
    from = end;
  }
}

std::u16string FromUtf8(std::string_view utf8) {
  std::u16string out;
  FromUtf8(utf8, out);
  return out;
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  for (size_t from = 0; from < text.size();) {
    size_t end = std::min(text.size(), from + kSlice);
    // A pair cut in two would become two replacement characters, so its high surrogate moves to
    // the next slice.
    if (end < text.size() && IsLowSurrogate(text[end]) && IsHighSurrogate(text[end - 1])) --end;
    const auto len = static_cast<int32_t>(end - from);
    const size_t at = out.size();
    // A lone unit needs at most three bytes and a pair four. kSlice is a quarter of the int32_t
    // range, so len * 3 still fits.
    out.resize(at + static_cast<size_t>(len) * 3);
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data() + at, len * 3, &written, text.data() + from, len, kReplacement, nullptr, &status);
    out.resize(U_SUCCESS(status) ? at + static_cast<size_t>(written) : at);
    from = end;
  }
  return out;
}

size_t Length(std::string_view utf8) {
  size_t units = 0;
  for (size_t i = 0; i < utf8.size();) {
    UChar32 c = 0;
    int32_t at = 0;
    // Four bytes hold the longest sequence, and restarting the window at each one keeps the offset
    // small however long the text is.
    const auto remaining = static_cast<int32_t>(std::min(utf8.size() - i, size_t{4}));
    U8_NEXT(reinterpret_cast<const uint8_t*>(utf8.data() + i), at, remaining, c);
    i += static_cast<size_t>(at);
    // A malformed sequence gives a negative c and counts as one unit, the size of U+FFFD.
    units += c > 0xFFFF ? 2 : 1;
  }
  return units;
}

bool IsValidUtf8(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    UChar32 c = 0;
    int32_t at = 0;
    const auto remaining = static_cast<int32_t>(std::min(utf8.size() - i, size_t{4}));
    U8_NEXT(reinterpret_cast<const uint8_t*>(utf8.data() + i), at, remaining, c);
    if (c < 0) return false;
    i += static_cast<size_t>(at);
  }
  return true;
}

std::string SanitizeUtf8(std::string_view utf8) {
  if (IsValidUtf8(utf8)) return std::string(utf8);
  return ToUtf8(FromUtf8(utf8));
}

}  // namespace engine::utf16

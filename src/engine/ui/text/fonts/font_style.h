// The styles a font draws in.
#pragma once

namespace engine {

// Names the four combinations of bold and italic and converts between them and two flags:
// MakeFontStyle(false, true) gives Italic, for which IsBold is false and IsItalic true.
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

inline bool IsBold(FontStyle s) { return s == FontStyle::Bold || s == FontStyle::BoldAndItalic; }
inline bool IsItalic(FontStyle s) { return s == FontStyle::Italic || s == FontStyle::BoldAndItalic; }
inline FontStyle MakeFontStyle(bool bold, bool italic) {
  return bold ? (italic ? FontStyle::BoldAndItalic : FontStyle::Bold)
              : (italic ? FontStyle::Italic : FontStyle::Normal);
}

}  // namespace engine

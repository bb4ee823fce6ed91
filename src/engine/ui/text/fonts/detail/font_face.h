// One TrueType face read by FreeType, and the glyphs it renders: metrics in whole pixels and an
// 8-bit coverage bitmap, without hinting so that the numbers are the same on every machine.
// Bold without a bold face and italic are synthesised from the outline. Internal to the fonts
// module; main thread only.
#pragma once

#include <freetype/freetype.h>
#include <ft2build.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/ui/text/fonts/font_style.h"

namespace engine::fonts {

// Largest pixel size rendered: bigger requests render at this size.
inline constexpr int kMaxPixelSize = 512;

struct RenderedGlyph {
  bool present = false;  // the face maps the character (else .notdef was rendered)
  int advance = 0;
  int left = 0, top = 0;  // bitmap origin from the pen: left edge, top edge (y up)
  int width = 0, rows = 0;
  std::vector<uint8_t> coverage;  // width * rows, rows from the top
};

struct LineMetrics {
  int ascent = 0, descent = 0, lineHeight = 0;
};

class FontFace {
 public:
  // `regular` and `bold` (may be empty) must outlive the face.
  FontFace(std::span<const uint8_t> regular, std::span<const uint8_t> bold);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool ok() const { return faces_[0] != nullptr; }
  const std::string& error() const { return error_; }
  const std::string& familyName() const { return family_; }
  bool HasCharacter(char32_t c) const;
  LineMetrics Metrics(int pixelSize, FontStyle style) const;
  // The glyph of `c` at `pixelSize` (1 to kMaxPixelSize).
  RenderedGlyph Render(char32_t c, int pixelSize, FontStyle style);

 private:
  FT_Face FaceFor(FontStyle style) const { return IsBold(style) && faces_[1] ? faces_[1] : faces_[0]; }

  FT_Library library_ = nullptr;
  FT_Face faces_[2] = {nullptr, nullptr};  // regular, bold
  std::string family_;
  std::string error_;
};

}  // namespace engine::fonts

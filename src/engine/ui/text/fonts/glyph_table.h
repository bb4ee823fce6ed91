// The glyphs of one font at one pixel size and style, loaded on first use and kept: what the
// text generator reads per character (advance, box, atlas rectangle) without a hash look-up.
// Tables belong to their font; main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/text/fonts/font_style.h"

namespace engine {

namespace fonts {
class FontFace;
}

struct Glyph {
  bool loaded = false;
  bool present = false;  // the font has the character (others draw its missing-glyph box)
  bool inAtlas = false;
  int16_t advance = 0;
  // The box the bitmap covers, pixels from the pen on the baseline, y up.
  int16_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  int32_t bitmap = -1;                   // coverage index in the table; -1 for glyphs without pixels
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas rectangle (valid while inAtlas)

  bool hasPixels() const { return bitmap >= 0; }
};

class GlyphTable {
 public:
  GlyphTable(fonts::FontFace& face, int pixelSize, FontStyle style);
  ~GlyphTable();

  int pixelSize() const { return pixel_size_; }
  FontStyle style() const { return style_; }
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int lineHeight() const { return line_height_; }

  // The glyph of code point `c`, loaded when new.
  const Glyph& Get(char32_t c) {
    const size_t page = c >> 8;
    if (page < pages_.size() && pages_[page]) {
      Glyph& g = (*pages_[page])[c & 0xFF];
      if (g.loaded) return g;
    }
    return Load(c);
  }
  Glyph& Mutable(char32_t c) { return const_cast<Glyph&>(Get(c)); }
  // Width, rows and the coverage rows (from the top) of a glyph with pixels.
  struct Bitmap {
    int width = 0, rows = 0;
    std::vector<uint8_t> coverage;
  };
  const Bitmap& bitmap(const Glyph& g) const { return bitmaps_[static_cast<size_t>(g.bitmap)]; }
  // Calls f(Glyph&) for every loaded glyph.
  template <class F>
  void ForEachLoaded(F&& f) {
    for (auto& page : pages_)
      if (page)
        for (Glyph& g : *page)
          if (g.loaded) f(g);
  }

 private:
  const Glyph& Load(char32_t c);

  fonts::FontFace& face_;
  int pixel_size_;
  FontStyle style_;
  int ascent_ = 0, descent_ = 0, line_height_ = 0;
  std::vector<std::unique_ptr<std::array<Glyph, 256>>> pages_;
  std::vector<Bitmap> bitmaps_;
};

}  // namespace engine

/*
 * Renders a glyph the first time it is asked for and keeps its metrics and coverage. Glyphs live
 * in separately allocated pages of 256, so references to them stay valid when the page list grows.
 */
#include "engine/ui/text/fonts/glyph_table.h"

#include "engine/ui/text/fonts/detail/font_face.h"

namespace engine {

GlyphTable::GlyphTable(fonts::FontFace& face, int pixelSize, FontStyle style)
    : face_(face), pixel_size_(pixelSize), style_(style) {
  const fonts::LineMetrics m = face.Metrics(pixelSize, style);
  ascent_ = m.ascent;
  descent_ = m.descent;
  line_height_ = m.lineHeight;
}

GlyphTable::~GlyphTable() = default;

const Glyph& GlyphTable::Load(char32_t c) {
  // U+4E2D goes to page 0x4E, slot 0x2D; pages below it that hold no glyph stay null.
  const size_t page = c >> 8;
  if (page >= pages_.size()) pages_.resize(page + 1);
  if (!pages_[page]) pages_[page] = std::make_unique<std::array<Glyph, 256>>();
  Glyph& g = (*pages_[page])[c & 0xFF];
  g.loaded = true;
  fonts::RenderedGlyph r = face_.Render(c, pixel_size_, style_);
  g.present = r.present;
  g.advance = static_cast<int16_t>(r.advance);
  if (r.width > 0 && r.rows > 0) {
    g.minX = static_cast<int16_t>(r.left);
    g.maxX = static_cast<int16_t>(r.left + r.width);
    g.maxY = static_cast<int16_t>(r.top);
    g.minY = static_cast<int16_t>(r.top - r.rows);
    g.bitmap = static_cast<int32_t>(bitmaps_.size());
    bitmaps_.push_back({r.width, r.rows, std::move(r.coverage)});
  }
  return g;
}

}  // namespace engine

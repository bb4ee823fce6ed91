/*
 * Reads a regular and an optional bold face through FreeType and turns characters into coverage
 * bitmaps and line metrics in whole pixels. The constructor opens the faces once; Metrics and
 * Render then work on the face FaceFor gives for the style. Render slants the outline for italic
 * and thickens it for bold when the bold face is not the one in use, then copies the pixels out of
 * the face's glyph slot, which the next load overwrites.
 */
#include "engine/ui/text/fonts/detail/font_face.h"

#include <freetype/ftoutln.h>
#include <freetype/ftsynth.h>

#include <algorithm>
#include <cmath>

namespace engine::fonts {

namespace {

FT_Face OpenFace(FT_Library library, std::span<const uint8_t> bytes, std::string& error) {
  if (bytes.empty()) return nullptr;
  FT_Face face = nullptr;
  // FreeType reads from these bytes without copying them, so they have to stay alive as long as
  // the face.
  const FT_Error e = FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face);
  if (e != 0 || face == nullptr || !FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    if (face != nullptr) FT_Done_Face(face);
    error = e != 0 ? "FreeType cannot read the font (error " + std::to_string(e) + ")" : "the font has no outlines";
    return nullptr;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  return face;
}

// Font units to whole pixels: 1900 units of a 2048-unit em at 16 pixels are 14.84, which gives 15.
int Scaled(FT_Face face, long units, int pixelSize) {
  return static_cast<int>(std::lround(static_cast<double>(units) * pixelSize / face->units_per_EM));
}

}  // namespace

FontFace::FontFace(std::span<const uint8_t> regular, std::span<const uint8_t> bold) {
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    error_ = "FreeType does not start";
    return;
  }
  faces_[0] = OpenFace(library_, regular, error_);
  if (faces_[0] == nullptr) return;
  std::string ignored;
  faces_[1] = OpenFace(library_, bold, ignored);
  if (faces_[0]->family_name != nullptr) family_ = faces_[0]->family_name;
}

FontFace::~FontFace() {
  // FT_Done_FreeType also frees faces that are still open, so they are closed before it.
  for (FT_Face f : faces_)
    if (f != nullptr) FT_Done_Face(f);
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

bool FontFace::HasCharacter(char32_t c) const { return ok() && FT_Get_Char_Index(faces_[0], c) != 0; }

LineMetrics FontFace::Metrics(int pixelSize, FontStyle style) const {
  if (!ok()) return {};
  FT_Face f = FaceFor(style);
  const int size = std::clamp(pixelSize, 1, kMaxPixelSize);
  LineMetrics m;
  m.ascent = Scaled(f, f->ascender, size);
  m.descent = Scaled(f, -f->descender, size);
  m.lineHeight = std::max(Scaled(f, f->height, size), m.ascent + m.descent);
  return m;
}

RenderedGlyph FontFace::Render(char32_t c, int pixelSize, FontStyle style) {
  RenderedGlyph g;
  if (!ok()) return g;
  FT_Face f = FaceFor(style);
  const FT_UInt index = FT_Get_Char_Index(f, c);
  g.present = index != 0;
  if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(std::clamp(pixelSize, 1, kMaxPixelSize))) != 0) return g;
  if (FT_Load_Glyph(f, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return g;
  FT_GlyphSlot slot = f->glyph;
  if (IsBold(style) && f != faces_[1]) FT_GlyphSlot_Embolden(slot);
  if (IsItalic(style)) FT_GlyphSlot_Oblique(slot);
  // The advance is in 64ths of a pixel and the 32 rounds it to the nearest: 600 (9.375 pixels)
  // gives 9. It is read after the emboldening, which widens it.
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return g;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& b = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(b.width);
  g.rows = static_cast<int>(b.rows);
  g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows));
  for (int y = 0; y < g.rows; ++y) {
    const uint8_t* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
    std::copy(row, row + g.width, g.coverage.begin() + static_cast<ptrdiff_t>(y) * g.width);
  }
  return g;
}

}  // namespace engine::fonts

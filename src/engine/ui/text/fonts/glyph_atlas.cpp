/*
 * Packs glyph bitmaps into a square texture on shelves: Place fills a row from left to right and
 * opens the next one below the tallest glyph so far, and Blit writes the coverage there.
 */
#include "engine/ui/text/fonts/detail/glyph_atlas.h"

#include <algorithm>

namespace engine::fonts {

namespace {
// The empty pixel after each glyph keeps bilinear sampling from picking up its neighbour.
constexpr int kPadding = 1;
constexpr int kReservedBottomRows = 2;
}  // namespace

GlyphAtlas::GlyphAtlas(int size) : size_(size), texture_(std::make_unique<Texture2D>("Font Texture", size, size)) {
  auto& px = texture_->pixels();
  // White everywhere, so that bilinear sampling at glyph edges fades alpha without darkening.
  for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  const int pw = w + kPadding, ph = h + kPadding;
  const int usable = size_ - kReservedBottomRows;
  if (pw > size_ || ph > usable) return false;
  // At size 256 with the cursor at 240, a glyph 20 wide needs 21, passes the edge and starts a new
  // shelf.
  if (cursor_x_ + pw > size_) {
    shelf_y_ += shelf_h_;
    shelf_h_ = 0;
    cursor_x_ = 0;
  }
  if (shelf_y_ + ph > usable) return false;
  x = cursor_x_;
  y = shelf_y_;
  cursor_x_ += pw;
  shelf_h_ = std::max(shelf_h_, ph);
  return true;
}

void GlyphAtlas::Blit(int x, int y, int w, int h, const uint8_t* coverage) {
  auto& px = texture_->pixels();
  for (int row = 0; row < h; ++row) {
    uint8_t* dst = px.data() + (static_cast<size_t>(y + row) * static_cast<size_t>(size_) + static_cast<size_t>(x)) * 4;
    const uint8_t* src = coverage + static_cast<ptrdiff_t>(row) * w;
    for (int col = 0; col < w; ++col) dst[col * 4 + 3] = src[col];
  }
}

}  // namespace engine::fonts

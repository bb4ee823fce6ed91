// The texture a font's glyphs are drawn from: white with the glyphs' coverage as alpha, packed
// in shelves from the top, one texel apart. The bottom rows stay empty, so texture coordinate
// (0, 0) always samples transparent (the rich-text placeholders rely on it). Internal to the
// fonts module; main thread only.
#pragma once

#include <memory>

#include "engine/assets/texture2d.h"

namespace engine::fonts {

class GlyphAtlas {
 public:
  static constexpr int kInitialSize = 256;
  static constexpr int kMaxSize = 2048;

  explicit GlyphAtlas(int size = kInitialSize);

  Texture2D* texture() const { return texture_.get(); }
  int size() const { return size_; }
  // A place for a w x h bitmap: false when the atlas is full.
  bool Place(int w, int h, int& x, int& y);
  // Copies coverage rows (from the top) to (x, y) (y from the top row).
  void Blit(int x, int y, int w, int h, const uint8_t* coverage);

 private:
  int size_;
  int shelf_y_ = 0, shelf_h_ = 0, cursor_x_ = 0;
  std::unique_ptr<Texture2D> texture_;
};

}  // namespace engine::fonts

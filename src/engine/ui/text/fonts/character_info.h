// What a font tells about one character at one size and style: its advance in whole pixels,
// the box its glyph covers (pixels from the pen position on the baseline, y up) and where the
// glyph lies in the font's atlas texture.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/text/fonts/font_style.h"

namespace engine {

struct CharacterInfo {
  char32_t index = 0;  // the character
  int size = 0;
  FontStyle style = FontStyle::Normal;
  int advance = 0;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  Vector2 uvBottomLeft, uvBottomRight, uvTopRight, uvTopLeft;

  int glyphWidth() const { return maxX - minX; }
  int glyphHeight() const { return maxY - minY; }
  int bearing() const { return minX; }
};

}  // namespace engine

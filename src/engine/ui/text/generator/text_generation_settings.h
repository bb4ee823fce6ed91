// What the text generator lays a text out with: font, size and style, line spacing, rich text,
// alignment of the nine anchors, wrapping or overflowing horizontally, truncating or overflowing
// vertically, best fit between two sizes, the pivot of the generation rectangle, its extents
// (in local units) and the scale factor from local units to pixels.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/layout/text_anchor.h"
#include "engine/ui/text/fonts/font_style.h"

namespace engine {

class Font;

// Wrap: lines break to fit the width. Overflow: lines run past it (only "\n" breaks).
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
// Truncate: lines that do not fit the height are cut. Overflow: they run past it.
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
  Font* font = nullptr;  // none: the default font
  Color color{1, 1, 1, 1};
  int fontSize = 14;
  float lineSpacing = 1;
  bool richText = true;
  float scaleFactor = 1;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  // Horizontal alignment by the glyphs' drawn extents instead of their advances.
  bool alignByGeometry = false;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  bool updateBounds = false;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  Vector2 generationExtents;
  Vector2 pivot{0.5f, 0.5f};
  bool generateOutOfBounds = false;

  friend bool operator==(const TextGenerationSettings&, const TextGenerationSettings&) = default;
};

}  // namespace engine

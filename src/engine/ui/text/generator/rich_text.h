// Rich-text markup inside a text: <b>..</b>, <i>..</i>, <size=N>..</size> (N in font sizes),
// <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name>..</color>, and <quad size=N width=W/>, a
// box N font sizes high and N * W wide that draws nothing (texture coordinates 0) and reserves
// room for pictures placed over it. A tag is markup only when it is well formed and, but for a
// quad, closed by its own closing tag in proper nesting; anything else (unknown tags, a tag
// left open, a closing tag without its opening) stays text and is drawn. Markup keeps its code
// units: the generator gives each one a character without width, so indices into the text stay
// the same with or without markup. Internal to the generator.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/text/fonts/font_style.h"

namespace engine::text {

struct CharFormat {
  float size = 0;  // font size before the scale factor; 0: the text's size
  FontStyle style = FontStyle::Normal;
  Color32 color{255, 255, 255, 255};
};

enum class UnitKind : uint8_t { Plain, Markup, Quad };

struct Quad {
  size_t unit = 0;  // the "<" of the tag, where the box is drawn
  float size = 0;   // font sizes
  float width = 1;  // fraction of the size
};

class RichTextMarkup {
 public:
  // Splits `text` into markup and formatted characters; without `richText` (or without any
  // "<") every unit is plain in the base format.
  void Parse(std::u16string_view text, const CharFormat& base, bool richText);

  UnitKind kind(size_t unit) const { return kinds_.empty() ? UnitKind::Plain : kinds_[unit]; }
  const CharFormat& format(size_t unit) const { return formats_[format_of_.empty() ? 0 : format_of_[unit]]; }
  uint16_t formatIndex(size_t unit) const { return format_of_.empty() ? 0 : format_of_[unit]; }
  const std::vector<CharFormat>& formats() const { return formats_; }
  // The quad whose box is drawn at `unit` (which has kind Quad).
  const Quad& quadAt(size_t unit) const;
  bool plain() const { return kinds_.empty(); }

 private:
  std::vector<UnitKind> kinds_;
  std::vector<uint16_t> format_of_;
  std::vector<CharFormat> formats_;
  std::vector<Quad> quads_;
};

// Colour of a <color> value: "#RRGGBB", "#RRGGBBAA" or one of the names black, blue, brown,
// cyan, darkblue, fuchsia, green, grey, lightblue, lime, magenta, maroon, navy, olive, orange,
// purple, red, silver, teal, white, yellow. False for anything else.
bool ParseRichTextColor(std::u16string_view value, Color32& out);

}  // namespace engine::text

// Lays a text out in a rectangle and builds its glyph quads. The text is indexed per UTF-16
// code unit: it has one character (a cursor position and a width) per unit, markup included,
// plus one more for the end of the text (where a caret after the last character goes), and the
// mesh has one quad (4 vertices, 2 triangles: top-left, top-right, bottom-right, bottom-left) per
// visible character in text order. Markup units, white space, controls, the second unit of a
// surrogate pair and combining marks' empty boxes have quads without area at their cursor, so
// vertex 4 * i always belongs to unit i. Units of lines cut by vertical truncation are not
// visible; a mesh never holds more than kMaxVisibleCharacters characters (longer texts draw their
// start, logged once). Everything is in pixels: local units times the scale factor, y up, the
// rectangle's pivot at the origin.
//
// Wrapping breaks lines at white space (which hangs at the end of its line), between any two CJK
// characters, and inside a word longer than a line between two characters, never inside a
// surrogate pair and never before a combining mark. "\n" always breaks. A line's height is the
// tallest line height of the sizes on it; lines are lineSpacing line heights apart.
//
// Populate remembers its text and settings: the same again costs nothing. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rect.h"
#include "engine/ui/graphics/vertex_helper.h"
#include "engine/ui/text/generator/rich_text.h"
#include "engine/ui/text/generator/text_generation_settings.h"

namespace engine {

class GlyphTable;

// A character's cursor: the left of its box and the top of its line; its advance.
struct UICharInfo {
  Vector2 cursorPos;
  float charWidth = 0;
};

struct UILineInfo {
  int startCharIdx = 0;
  int height = 0;
  float topY = 0;
  float leading = 0;  // room added below the line by the line spacing
};

class TextGenerator {
 public:
  static constexpr int kMaxVisibleCharacters = 16383;  // 65532 vertices

  TextGenerator() = default;

  // Lays `text` (UTF-8; bytes that are not UTF-8 become U+FFFD) out. False when the font
  // cannot draw (the generator is then empty).
  bool Populate(std::string_view text, const TextGenerationSettings& settings);
  bool Populate(std::u16string_view text, const TextGenerationSettings& settings);
  // The size the text needs, in pixels: the widest line without wrapping, and the height of
  // all lines wrapped at the extents' width (as the settings' horizontal mode says).
  float GetPreferredWidth(std::u16string_view text, const TextGenerationSettings& settings);
  float GetPreferredHeight(std::u16string_view text, const TextGenerationSettings& settings);
  float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
  float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);
  // Forgets the last populate, so the next one runs again.
  void Invalidate();

  // Code units of the text, markup included.
  int characterCount() const { return static_cast<int>(text_.size()); }
  // Units laid out inside the rectangle (before the first truncated line), capped at
  // kMaxVisibleCharacters: the mesh's quads.
  int characterCountVisible() const { return visible_; }
  int lineCount() const { return static_cast<int>(lines_.size()); }
  int vertexCount() const { return static_cast<int>(verts_.size()); }
  // characterCount() + 1 entries (the last: the end of the text).
  const std::vector<UICharInfo>& characters() const { return chars_; }
  const std::vector<UILineInfo>& lines() const { return lines_; }
  const std::vector<UIVertex>& verts() const { return verts_; }
  void GetCharacters(std::vector<UICharInfo>& out) const { out = chars_; }
  void GetLines(std::vector<UILineInfo>& out) const { out = lines_; }
  void GetVertices(std::vector<UIVertex>& out) const { out = verts_; }
  // The generation rectangle (extents times the scale factor around the pivot).
  Rect rectExtents() const { return extents_; }
  // The font size best fit chose (the settings' size without best fit).
  int fontSizeUsedForBestFit() const { return size_used_; }
  // The width of the widest line and the height of the visible lines, in pixels.
  float textWidth() const { return text_width_; }
  float textHeight() const { return text_height_; }
  // The text last populated.
  const std::u16string& text() const { return text_; }

 private:
  struct Line {
    size_t start = 0, end = 0;  // units [start, end)
    float width = 0;            // advance width without trailing white space
    float geoMin = 0, geoMax = 0;
    int ascent = 0, descent = 0, height = 0;
  };
  bool Run(const TextGenerationSettings& settings, bool emit);
  // Breaks the text into lines at pixel size `basePx`; false when the font cannot draw.
  void Measure(const TextGenerationSettings& settings, int basePx, float wrapWidth);
  float LinesHeight(size_t count, float spacing) const;
  size_t FittingLines(float height, float spacing) const;
  void Emit(const TextGenerationSettings& settings, float wrapWidth);
  GlyphTable& TableOf(size_t unit);

  // What the generator last computed, for the text and settings it holds.
  enum class Result { None, Mesh, PreferredWidth, PreferredHeight };
  bool Reuse(Result wanted, std::u16string_view text, const TextGenerationSettings& settings);

  std::u16string text_;
  TextGenerationSettings settings_;
  Result result_ = Result::None;
  bool ok_ = false;
  Font* font_ = nullptr;
  text::RichTextMarkup markup_;
  std::vector<GlyphTable*> tables_;  // per format at the current base size
  std::vector<float> advance_;       // per unit, pixels
  std::vector<Line> layout_;
  std::vector<UICharInfo> chars_;
  std::vector<UILineInfo> lines_;
  std::vector<UIVertex> verts_;
  Rect extents_;
  int visible_ = 0;
  int size_used_ = 0;
  int base_px_ = 0;
  float text_width_ = 0, text_height_ = 0;
};

}  // namespace engine

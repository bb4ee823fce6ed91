/*
 * Lays a text out into lines and, for Populate, builds its mesh. Run parses the markup, has
 * Measure break the text into lines (repeatedly when best fit searches for a size), cuts the lines
 * that do not fit the height and calls Emit, which puts the glyphs into the atlas and writes
 * characters, lines and vertices. Measure fills the tables, advances and lines that the later
 * steps read, so it has to run before them. A generator holds one result at a time: asking for a
 * preferred size after Populate clears the mesh.
 */
#include "engine/ui/text/generator/text_generator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/ui/text/fonts/font.h"
#include "engine/ui/text/unicode/unicode_category.h"
#include "engine/ui/text/unicode/utf16.h"

namespace engine {

namespace {

constexpr size_t kNone = std::numeric_limits<size_t>::max();
// Pixels a line may be over its width or height and still count as fitting (rounding).
constexpr float kFitSlack = 0.01f;

// Line breaks are left out on purpose: Measure ends the line at them before it asks for white
// space.
bool IsSpaceUnit(char32_t c) {
  if (c < 0x80) return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
  return c != 0x2028 && c != 0x2029 && unicode::IsWhiteSpace(c);
}
bool IsCJKUnit(char32_t c) { return c >= 0x1100 && unicode::IsCJK(c); }
bool IsMarkUnit(char32_t c) { return c >= 0x300 && unicode::IsMark(c); }
bool IsControlUnit(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

// Whole pixels from 1 to 512: size 14 at scale 1.5 gives 21, and a product that is not finite
// gives 1.
int PixelSize(float size, float scale) {
  const float px = std::round(size * scale);
  return std::isfinite(px) ? static_cast<int>(std::clamp(px, 1.f, 512.f)) : 1;
}

// Settings with their numbers made safe to lay out with.
TextGenerationSettings Sanitised(const TextGenerationSettings& in) {
  TextGenerationSettings s = in;
  if (!(std::isfinite(s.scaleFactor) && s.scaleFactor > 0)) s.scaleFactor = 1;
  if (!s.generationExtents.finite()) s.generationExtents = {0, 0};
  s.generationExtents = {std::max(0.f, s.generationExtents.x), std::max(0.f, s.generationExtents.y)};
  if (!s.pivot.finite()) s.pivot = {0.5f, 0.5f};
  if (!std::isfinite(s.lineSpacing)) s.lineSpacing = 1;
  s.fontSize = std::max(1, s.fontSize);
  s.resizeTextMinSize = std::max(1, s.resizeTextMinSize);
  // Runs after the minimum is raised to 1, so the best-fit range holds at least one size.
  s.resizeTextMaxSize = std::max(s.resizeTextMinSize, s.resizeTextMaxSize);
  return s;
}

UIVertex Vertex(float x, float y, Color32 c, float u, float v) {
  UIVertex vx;
  vx.position = {x, y, 0};
  vx.color = c;
  vx.uv0 = {u, v, 0, 0};
  return vx;
}

// A text too long for one mesh is logged once per engine run of the process.
void ReportTooLong(size_t units) {
  static bool reported = false;
  if (reported) return;
  reported = true;
  Debug::LogWarning("A text of " + std::to_string(units) +
                    " characters is longer than a mesh can draw; only its first " +
                    std::to_string(TextGenerator::kMaxVisibleCharacters) + " characters are drawn");
}

}  // namespace

// Tables run parallel to the markup's formats; they are valid once Measure has filled them for the
// current text.
GlyphTable& TextGenerator::TableOf(size_t unit) { return *tables_[markup_.formatIndex(unit)]; }

// Makes the next request run again even for the same text and settings, as is needed when the
// atlas rectangles in the vertices have gone out of date.
void TextGenerator::Invalidate() { result_ = Result::None; }

// The settings are kept as the caller gave them, before Sanitised, so that the same request
// compares equal next time. They are recorded before the work is done, so a failed run is
// remembered as well and ok_ answers for it.
bool TextGenerator::Reuse(Result wanted, std::u16string_view text, const TextGenerationSettings& settings) {
  if (result_ == wanted && settings == settings_ && text == text_) return true;
  text_.assign(text);
  settings_ = settings;
  result_ = wanted;
  return false;
}

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
  return Populate(std::u16string_view(utf16::FromUtf8(text)), settings);
}

bool TextGenerator::Populate(std::u16string_view text, const TextGenerationSettings& settings) {
  if (!Reuse(Result::Mesh, text, settings)) ok_ = Run(Sanitised(settings), true);
  return ok_;
}

float TextGenerator::GetPreferredWidth(std::u16string_view text, const TextGenerationSettings& settings) {
  if (!Reuse(Result::PreferredWidth, text, settings)) {
    TextGenerationSettings s = Sanitised(settings);
    // Without wrapping, only line breaks in the text end a line, so the widest line is the width
    // the text would like to have.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.resizeTextForBestFit = false;
    ok_ = Run(s, false);
  }
  return ok_ ? text_width_ : 0.f;
}

float TextGenerator::GetPreferredHeight(std::u16string_view text, const TextGenerationSettings& settings) {
  if (!Reuse(Result::PreferredHeight, text, settings)) {
    TextGenerationSettings s = Sanitised(settings);
    // The wrap mode and width stay as given, since the height depends on where the lines break.
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.resizeTextForBestFit = false;
    ok_ = Run(s, false);
  }
  return ok_ ? text_height_ : 0.f;
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
  return GetPreferredWidth(std::u16string_view(utf16::FromUtf8(text)), settings);
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
  return GetPreferredHeight(std::u16string_view(utf16::FromUtf8(text)), settings);
}

bool TextGenerator::Run(const TextGenerationSettings& s, bool emit) {
  chars_.clear();
  lines_.clear();
  verts_.clear();
  layout_.clear();
  visible_ = 0;
  text_width_ = text_height_ = 0;
  font_ = s.font != nullptr ? s.font : Font::GetDefault();
  const float w = s.generationExtents.x * s.scaleFactor, h = s.generationExtents.y * s.scaleFactor;
  // The rectangle lies around the pivot at the origin, y up: 200 by 100 pixels with pivot (0.5,
  // 0.5) starts at (-100, -50).
  extents_ = {-s.pivot.x * w, -s.pivot.y * h, w, h};
  if (font_ == nullptr || !font_->ok()) return false;
  text::CharFormat base;
  base.style = s.fontStyle;
  base.color = Color32::From(s.color);
  // The base format keeps size 0, meaning the size given to Measure, so one parse serves every
  // size best fit tries.
  markup_.Parse(text_, base, s.richText);
  const float wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap ? w : std::numeric_limits<float>::infinity();

  int size = s.fontSize;
  if (s.resizeTextForBestFit) {
    // The largest size whose lines fit the rectangle (the smallest when none does).
    int lo = s.resizeTextMinSize, hi = s.resizeTextMaxSize;
    size = lo;
    while (lo <= hi) {
      // Binary search: for 10 to 40 the first try is 25; if it fits, 26 to 40 remain and the next
      // try is 33.
      const int mid = lo + (hi - lo) / 2;
      Measure(s, mid, wrap);
      const bool fits = text_width_ <= w + kFitSlack && LinesHeight(layout_.size(), s.lineSpacing) <= h + kFitSlack;
      if (fits) {
        size = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
  }
  size_used_ = size;
  // The last size tried need not be the one chosen, so the layout is made again.
  Measure(s, size, wrap);
  const size_t shown =
      s.verticalOverflow == VerticalWrapMode::Truncate ? FittingLines(h, s.lineSpacing) : layout_.size();
  text_height_ = LinesHeight(shown, s.lineSpacing);
  // Text is shown up to the start of the first line that was cut.
  size_t units = shown < layout_.size() ? layout_[shown].start : text_.size();
  if (units > static_cast<size_t>(kMaxVisibleCharacters)) {
    if (emit) ReportTooLong(units);
    units = kMaxVisibleCharacters;
  }
  visible_ = static_cast<int>(units);
  if (emit) Emit(s, w);
  return true;
}

void TextGenerator::Measure(const TextGenerationSettings& s, int baseSize, float wrapWidth) {
  base_px_ = baseSize;
  const auto& formats = markup_.formats();
  tables_.resize(formats.size());
  for (size_t f = 0; f < formats.size(); ++f) {
    const float sz = formats[f].size > 0 ? formats[f].size : static_cast<float>(baseSize);
    tables_[f] = &font_->Glyphs(PixelSize(sz, s.scaleFactor), formats[f].style);
  }
  const std::u16string_view t = text_;
  const size_t n = t.size();
  advance_.assign(n, 0.f);
  layout_.clear();
  text_width_ = 0;

  Line line;
  float pen = 0;
  bool content = false;    // the line has a character that is not white space
  size_t breakAt = kNone;  // where the line may end (a unit after white space, or around CJK)
  // Closes the line and starts the next one at `next`, resetting all state of the line, including
  // breakAt.
  auto finish = [&](size_t end, size_t next) {
    line.end = end;
    layout_.push_back(line);
    text_width_ = std::max(text_width_, line.width);
    line = Line{};
    line.start = next;
    pen = 0;
    content = false;
    breakAt = kNone;
  };
  for (size_t i = 0; i < n;) {
    const text::UnitKind kind = markup_.kind(i);
    if (kind == text::UnitKind::Markup) {
      ++i;
      continue;
    }
    const char32_t c = utf16::CodePointAt(t, i);
    const size_t units = utf16::CodePointUnits(t, i);
    if (c == '\n' || c == 0x2028 || c == 0x2029) {
      // The line break belongs to the line it ends. A text that ends with one still gets an empty
      // last line from the final finish.
      finish(i + 1, i + 1);
      ++i;
      continue;
    }
    GlyphTable& table = TableOf(i);
    float a = 0;
    if (kind == text::UnitKind::Quad) {
      const text::Quad& q = markup_.quadAt(i);
      // The width is a fraction of the box's pixel size: 20 pixels at width 0.5 advance by 10.
      a = std::round(static_cast<float>(PixelSize(q.size, s.scaleFactor)) * q.width);
    } else if (c == '\t') {
      a = 4.f * table.Get(' ').advance;
    } else if (!IsControlUnit(c)) {
      a = table.Get(c).advance;
    }
    if (kind != text::UnitKind::Quad && IsSpaceUnit(c)) {
      advance_[i] = a;
      pen += a;  // white space hangs: it never breaks the line by itself
      i += units;
      breakAt = i;
      continue;
    }
    const bool cjk = IsCJKUnit(c);
    // A line may break before a CJK character as well as after it, without white space.
    if (cjk && content) breakAt = i;
    // Without content nothing is broken off, so the first character of a line is placed even when
    // it is wider than the line and the loop moves on.
    if (content && pen + a > wrapWidth + kFitSlack) {
      if (breakAt != kNone && breakAt > line.start && breakAt <= i) {
        // Copied because finish clears breakAt. The units from there on are measured again on the
        // new line, so their advances are reset first.
        const size_t at = breakAt;
        finish(at, at);
        for (size_t k = at; k < i; ++k) advance_[k] = 0;
        i = at;
        continue;
      }
      // A word longer than the line: break before this character, never before a mark.
      size_t at = i;
      while (at > line.start && IsMarkUnit(utf16::CodePointAt(t, at))) {
        // Steps back over marks to their base character, and to the first half of a surrogate
        // pair. If this reaches the start of the line, no break is made and the character runs
        // past the width.
        --at;
        if (at > line.start && utf16::IsLowSurrogate(t[at]) && utf16::IsHighSurrogate(t[at - 1])) --at;
      }
      if (at > line.start) {
        finish(at, at);
        for (size_t k = at; k < i; ++k) advance_[k] = 0;
        i = at;
        continue;
      }
    }
    advance_[i] = a;
    pen += a;
    content = true;
    // White space moves the pen but not the width, so trailing spaces do not count: two letters
    // and a space of 8 pixels each give a width of 16.
    line.width = pen;
    i += units;
    if (cjk) breakAt = i;
  }
  finish(n, n);
  // Heights: the tallest of the sizes on each line (an empty line: the size where it starts).
  const GlyphTable& baseTable = *tables_[0];
  for (Line& l : layout_) {
    l.ascent = l.descent = l.height = 0;
    bool any = false;
    for (size_t u = l.start; u < l.end; ++u) {
      if (markup_.kind(u) == text::UnitKind::Markup) continue;
      const GlyphTable& table = TableOf(u);
      int ascent = table.ascent();
      if (markup_.kind(u) == text::UnitKind::Quad) {
        // The box stands on the descent line: 40 pixels high with a descent of 4, it needs an
        // ascent of 36.
        ascent = std::max(ascent, PixelSize(markup_.quadAt(u).size, s.scaleFactor) - table.descent());
      }
      l.ascent = std::max(l.ascent, ascent);
      l.descent = std::max(l.descent, table.descent());
      // A taller ascent raises the height by the same amount: line height 19 and ascent 15 with a
      // box ascent of 36 give 40.
      l.height = std::max(l.height, table.lineHeight() + ascent - table.ascent());
      any = true;
    }
    if (!any) {
      const GlyphTable& table = l.start < n ? TableOf(l.start) : baseTable;
      l.ascent = table.ascent();
      l.descent = table.descent();
      l.height = table.lineHeight();
    }
  }
}

// Spacing counts between lines but not after the last: two lines of 20 at spacing 1.5 take 30 + 20
// = 50.
float TextGenerator::LinesHeight(size_t count, float spacing) const {
  if (count == 0) return 0;
  float h = 0;
  for (size_t i = 0; i + 1 < count; ++i) h += static_cast<float>(layout_[i].height) * spacing;
  return h + static_cast<float>(layout_[count - 1].height);
}

// Counts the lines from the top that fit whole: of three lines of 20 at spacing 1, a height of 50
// holds two, as the third would end at 60. The result is 0 when even the first is too tall.
size_t TextGenerator::FittingLines(float height, float spacing) const {
  float top = 0;
  for (size_t i = 0; i < layout_.size(); ++i) {
    if (top + static_cast<float>(layout_[i].height) > height + kFitSlack) return i;
    top += static_cast<float>(layout_[i].height) * spacing;
  }
  return layout_.size();
}

void TextGenerator::Emit(const TextGenerationSettings& s, float width) {
  const std::u16string_view t = text_;
  const size_t n = t.size();
  const auto visible = static_cast<size_t>(visible_);
  // Every glyph drawn goes into the atlas first: a rebuild while placing them moves them all,
  // so their texture rectangles are read only once all have a place.
  for (int pass = 0; pass < 2; ++pass) {
    bool missing = false;
    for (size_t u = 0; u < visible; u += utf16::CodePointUnits(t, u)) {
      if (markup_.kind(u) != text::UnitKind::Plain) continue;
      const char32_t c = utf16::CodePointAt(t, u);
      GlyphTable& table = TableOf(u);
      if (pass == 0) {
        font_->PlaceInAtlas(table, c);
      } else {
        const Glyph& g = table.Get(c);
        missing = missing || (g.hasPixels() && !g.inAtlas);
      }
    }
    if (pass == 1 && missing) {
      // Placing later glyphs may have cleared the atlas of earlier ones, so all are asked for once
      // more. A glyph that still has no place is drawn as an empty quad below.
      for (size_t u = 0; u < visible; u += utf16::CodePointUnits(t, u))
        if (markup_.kind(u) == text::UnitKind::Plain) font_->PlaceInAtlas(TableOf(u), utf16::CodePointAt(t, u));
    }
  }

  // One more than the units, for the position after the last one.
  chars_.resize(n + 1);
  // Each visible unit gets exactly four vertices, drawn or not, so those of unit u start at u * 4.
  verts_.reserve(visible * 4);
  // Anchors count row by row from the upper left: 5 is column 2, row 1, the right side of the
  // middle row.
  const int column = static_cast<int>(s.textAnchor) % 3, row = static_cast<int>(s.textAnchor) / 3;
  const float left = extents_.x, top = extents_.y + extents_.height;
  const float freeHeight = extents_.height - text_height_;
  // Starting on a whole pixel keeps unhinted glyphs aligned with the atlas texels.
  float y = std::round(row == 0 ? top : row == 1 ? top - freeHeight * 0.5f : top - freeHeight);
  float endX = left, endY = y;
  for (const Line& l : layout_) {
    float lineLeft = 0, lineWidth = l.width;
    if (s.alignByGeometry) {
      float lo = std::numeric_limits<float>::infinity(), hi = -lo, pen = 0;
      for (size_t u = l.start; u < l.end; ++u) {
        if (markup_.kind(u) == text::UnitKind::Plain && !IsControlUnit(t[u])) {
          const Glyph& g = TableOf(u).Get(utf16::CodePointAt(t, u));
          if (g.hasPixels()) {
            lo = std::min(lo, pen + g.minX);
            hi = std::max(hi, pen + g.maxX);
          }
        }
        pen += advance_[u];
      }
      // On a line without drawn glyphs lo is still above hi, and the width from the advances is
      // kept.
      if (lo <= hi) {
        lineLeft = lo;
        lineWidth = hi - lo;
      }
    }
    const float offset = column == 0 ? 0 : column == 1 ? (width - lineWidth) * 0.5f : width - lineWidth;
    // Taking lineLeft off puts the first drawn pixel, rather than the pen, at the aligned edge.
    float pen = std::round(left + offset - lineLeft);
    const float baseline = y - static_cast<float>(l.ascent);
    for (size_t u = l.start; u < l.end; ++u) {
      chars_[u] = {{pen, y}, advance_[u]};
      if (u < visible) {
        const text::UnitKind kind = markup_.kind(u);
        const Color32 color = markup_.format(u).color;
        const char32_t c = utf16::CodePointAt(t, u);
        const Glyph* g = nullptr;
        // A surrogate pair is drawn at its first unit; the second one falls through to an empty
        // quad.
        if (kind == text::UnitKind::Plain && !IsControlUnit(c) && !utf16::IsLowSurrogate(t[u])) g = &TableOf(u).Get(c);
        if (g != nullptr && g->hasPixels() && g->inAtlas) {
          const float x0 = pen + g->minX, x1 = pen + g->maxX, y0 = baseline + g->minY, y1 = baseline + g->maxY;
          verts_.push_back(Vertex(x0, y1, color, g->u0, g->v1));
          verts_.push_back(Vertex(x1, y1, color, g->u1, g->v1));
          verts_.push_back(Vertex(x1, y0, color, g->u1, g->v0));
          verts_.push_back(Vertex(x0, y0, color, g->u0, g->v0));
        } else if (kind == text::UnitKind::Quad) {
          const float bottom = baseline - static_cast<float>(TableOf(u).descent());
          const float top2 = bottom + static_cast<float>(PixelSize(markup_.quadAt(u).size, s.scaleFactor));
          const float right = pen + advance_[u];
          verts_.push_back(Vertex(pen, top2, color, 0, 0));
          verts_.push_back(Vertex(right, top2, color, 0, 0));
          verts_.push_back(Vertex(right, bottom, color, 0, 0));
          verts_.push_back(Vertex(pen, bottom, color, 0, 0));
        } else {
          // Four equal corners draw nothing but keep the vertex count in step with the units.
          for (int k = 0; k < 4; ++k) verts_.push_back(Vertex(pen, baseline, color, 0, 0));
        }
      }
      pen += advance_[u];
    }
    // Lines that were cut are listed too. The last value is the extra room below the line: height
    // 20 at spacing 1.5 gives 10.
    lines_.push_back({static_cast<int>(l.start), l.height, y, static_cast<float>(l.height) * (s.lineSpacing - 1)});
    endX = pen;
    endY = y;
    y -= static_cast<float>(l.height) * s.lineSpacing;
  }
  chars_[n] = {{endX, endY}, 0};
  // Listeners are told after everything is written. Reuse recorded the result before this run, so
  // an Invalidate from a listener stays in force.
  font_->NotifyTextureRebuilt();
}

}  // namespace engine

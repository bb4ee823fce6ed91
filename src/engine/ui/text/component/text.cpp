/*
 * Keeps a text and its style settings, and turns them into a mesh and preferred sizes through two
 * generators. A setter that really changes something marks the vertices dirty, and the layout too
 * if the preferred size may change; the mesh is then built in OnPopulateMesh. While enabled, the
 * text listens to its font, because an atlas rebuild moves the glyphs its mesh points at. That
 * listener captures `this`, so it must be removed on disable, on a change of font and on
 * destruction.
 */
#include "engine/ui/text/component/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_update_registry.h"
#include "engine/ui/text/unicode/utf16.h"

namespace engine {

namespace {

// A font size out of range is reported once per engine: scripts may set one on every item.
struct FontSizeReport {
  explicit FontSizeReport(Engine&) {}
  bool reported = false;
};

// Serves the font size and both best-fit limits, which share the one report: after a first warning
// for 500, clamped to 300, a later 0 becomes 1 silently.
int ClampedSize(int size, const Text& t) {
  const int clamped = std::clamp(size, Text::kMinFontSize, Text::kMaxFontSize);
  if (clamped != size) {
    auto& report = Engine::Current().Module<FontSizeReport>();
    if (!report.reported) {
      report.reported = true;
      Debug::LogWarning("Text \"" + t.gameObject()->name() + "\": font size " + std::to_string(size) + " is outside " +
                        std::to_string(Text::kMinFontSize) + " to " + std::to_string(Text::kMaxFontSize) +
                        "; it is clamped to " + std::to_string(clamped));
    }
  }
  return clamped;
}

}  // namespace

// The font may outlive this text and would otherwise call a listener with a dangling `this`.
Text::~Text() { UnwatchFont(); }

// For settings that can alter the preferred size. The alignment setters skip it, since they only
// move glyphs within the rectangle.
void Text::Changed() {
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::set_text(std::string_view value) {
  if (value == text_) return;
  // The UTF-16 form is made from the repaired text, not from `value`, so both forms hold the same
  // characters.
  text_ = utf16::SanitizeUtf8(value);
  utf16::FromUtf8(text_, text16_);
  Changed();
}

void Text::set_text16(std::u16string_view value) {
  if (value == text16_) return;
  text16_.assign(value);
  text_ = utf16::ToUtf8(text16_);
  // Unpaired surrogates became U+FFFD in the UTF-8 form; both forms say the same.
  utf16::FromUtf8(text_, text16_);
  Changed();
}

Font* Text::font() const { return font_ ? font_.get() : Font::GetDefault(); }

// Compares with the font set, not the one drawn with, so null on a text already using the default
// is no change. An inactive text leaves the listener to OnEnable. The material is dirtied too,
// because another font means another atlas texture.
void Text::set_font(Font* f) {
  if (font_.get() == f) return;
  font_ = f;
  if (IsActive()) WatchFont();
  SetAllDirty();
}

void Text::set_fontSize(int size) {
  // Clamped before the comparison, so setting 500 on a text already at 300 dirties nothing.
  size = ClampedSize(size, *this);
  if (size == font_size_) return;
  font_size_ = size;
  Changed();
}

void Text::set_fontStyle(FontStyle style) {
  if (style == font_style_) return;
  font_style_ = style;
  Changed();
}

void Text::set_lineSpacing(float spacing) {
  // NaN is equal to nothing, so without the finite check it would be stored and would dirty the
  // text at each call.
  if (!std::isfinite(spacing) || spacing == line_spacing_) return;
  line_spacing_ = spacing;
  Changed();
}

void Text::set_alignment(TextAnchor anchor) {
  if (anchor == alignment_) return;
  alignment_ = anchor;
  SetVerticesDirty();
}

void Text::set_alignByGeometry(bool on) {
  if (on == align_by_geometry_) return;
  align_by_geometry_ = on;
  SetVerticesDirty();
}

void Text::set_horizontalOverflow(HorizontalWrapMode mode) {
  if (mode == horizontal_overflow_) return;
  horizontal_overflow_ = mode;
  Changed();
}

void Text::set_verticalOverflow(VerticalWrapMode mode) {
  if (mode == vertical_overflow_) return;
  vertical_overflow_ = mode;
  Changed();
}

void Text::set_resizeTextForBestFit(bool on) {
  if (on == best_fit_) return;
  best_fit_ = on;
  Changed();
}

void Text::set_resizeTextMinSize(int size) {
  size = ClampedSize(size, *this);
  if (size == best_fit_min_) return;
  best_fit_min_ = size;
  Changed();
}

void Text::set_resizeTextMaxSize(int size) {
  size = ClampedSize(size, *this);
  if (size == best_fit_max_) return;
  best_fit_max_ = size;
  Changed();
}

void Text::set_supportRichText(bool on) {
  if (on == rich_text_) return;
  rich_text_ = on;
  Changed();
}

float Text::pixelsPerUnit() {
  Canvas* c = canvas();
  if (c == nullptr) return 1;
  // The root canvas's scale counts for nested canvases; the nearest one is used only if there is
  // no root.
  const Canvas* root = c->rootCanvas();
  return root != nullptr ? root->scaleFactor() : c->scaleFactor();
}

Vector2 Text::GetTextAnchorPivot(TextAnchor anchor) {
  // Relies on the anchors being numbered row by row from the upper left: 5 gives column 2, row 1
  // and so the pivot (1, 0.5), the middle of the right edge.
  const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  return {column * 0.5f, 1.f - row * 0.5f};
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) {
  TextGenerationSettings s;
  s.generationExtents = extents;
  s.font = font();
  s.color = color();
  s.fontSize = font_size_;
  s.lineSpacing = line_spacing_;
  s.richText = rich_text_;
  s.scaleFactor = pixelsPerUnit();
  s.fontStyle = font_style_;
  s.textAnchor = alignment_;
  s.alignByGeometry = align_by_geometry_;
  s.resizeTextForBestFit = best_fit_;
  s.resizeTextMinSize = best_fit_min_;
  s.resizeTextMaxSize = best_fit_max_;
  s.verticalOverflow = vertical_overflow_;
  s.horizontalOverflow = horizontal_overflow_;
  s.pivot = rectTransform()->pivot();
  return s;
}

Texture* Text::mainTexture() const { return font()->texture(); }

// Measures with the layout generator, which leaves the mesh generator's result alone. The
// generator answers in pixels, so 120 at a scale factor of 2 is 60 units.
float Text::preferredWidth() const {
  auto* self = const_cast<Text*>(this);
  const TextGenerationSettings s = self->GetGenerationSettings({0, 0});
  return layout_generator_.GetPreferredWidth(text16_, s) / s.scaleFactor;
}

float Text::preferredHeight() const {
  auto* self = const_cast<Text*>(this);
  const TextGenerationSettings s = self->GetGenerationSettings({self->GetPixelAdjustedRect().width, 0});
  return layout_generator_.GetPreferredHeight(text16_, s) / s.scaleFactor;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  const TextGenerationSettings s = GetGenerationSettings(rectTransform()->rect().size());
  // Populating can rebuild the atlas and so call FontTextureChanged on this very text; the flag
  // keeps that call from invalidating the generator in mid-run.
  populating_ = true;
  const bool ok = generator_.Populate(text16_, s);
  populating_ = false;
  // Only now: an atlas rebuild during the populate has other texts build their meshes, in the
  // same vertex helper.
  vh.Clear();
  // The helper is already cleared, so a failed populate draws nothing instead of stale quads.
  if (!ok) return;
  const float unitsPerPixel = 1.f / s.scaleFactor;
  const std::vector<UIVertex>& verts = generator_.verts();
  std::array<UIVertex, 4> quad;
  // Four vertices make a quad, and an incomplete group at the end is dropped: 10 vertices give 2
  // quads.
  for (size_t i = 0; i + 3 < verts.size(); i += 4) {
    for (size_t k = 0; k < 4; ++k) {
      quad[k] = verts[i + k];
      quad[k].position = quad[k].position * unitsPerPixel;
    }
    vh.AddUIVertexQuad(quad);
  }
}

void Text::FontTextureChanged() {
  if (populating_) return;  // its own mesh reads the glyphs after the rebuild
  generator_.Invalidate();
  if (!IsActive()) return;
  // During a rebuild pass the geometry and material are updated at once; outside one, marking them
  // dirty is enough.
  if (CanvasUpdateRegistry::IsRebuildingGraphics() || CanvasUpdateRegistry::IsRebuildingLayout()) {
    UpdateGeometry();
    UpdateMaterial();
  } else {
    SetVerticesDirty();
    SetMaterialDirty();
  }
}

void Text::WatchFont() {
  Font* f = font();
  // An id of 0 means no listener. Calling this again for the same font keeps the existing one, so
  // there are never two.
  if (watched_font_.get() == f && watch_id_ != 0) return;
  UnwatchFont();
  watched_font_ = f;
  watch_id_ = f->AddTextureRebuiltListener([this](Font&) { FontTextureChanged(); });
}

void Text::UnwatchFont() {
  // The Ref reads null if the font is gone, and then there is no listener left to remove.
  if (Font* f = watched_font_.get(); f != nullptr && watch_id_ != 0) f->RemoveTextureRebuiltListener(watch_id_);
  watched_font_.reset();
  watch_id_ = 0;
}

void Text::OnEnable() {
  MaskableGraphic::OnEnable();
  WatchFont();
}

void Text::OnDisable() {
  UnwatchFont();
  MaskableGraphic::OnDisable();
}

}  // namespace engine

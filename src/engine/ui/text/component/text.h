// A maskable graphic that draws a text in a font: its rectangle is the generation rectangle
// (wrapping and truncation by the overflow modes, best fit between two sizes, alignment by one
// of nine anchors), its mesh one quad per visible UTF-16 code unit of the text in text order
// (see TextGenerator), drawn from the font's atlas. Rich text passes <b>, <i>, <size>, <color>
// and <quad> through to the generator. As a layout element it reports the text's preferred
// size (width unwrapped, height wrapped at the rectangle's width), and every change that can
// alter it marks the layout dirty, so fitters and layout groups follow the text. The text is
// kept as UTF-8 (bytes that are not UTF-8 become U+FFFD) and as UTF-16 for code that indexes
// it per code unit. Without a font it draws in the default font. Sizes are in local units;
// the generator works in pixels, pixelsPerUnit() of them per unit. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/layout/layout_interfaces.h"
#include "engine/ui/layout/text_anchor.h"
#include "engine/ui/masks/maskable_graphic.h"
#include "engine/ui/text/fonts/font.h"
#include "engine/ui/text/generator/text_generator.h"

namespace engine {

class Text : public MaskableGraphic, public ILayoutElement {
 public:
  // Font sizes outside this range are clamped (logged once per engine).
  static constexpr int kMinFontSize = 1;
  static constexpr int kMaxFontSize = 300;

  ~Text() override;

  const std::string& text() const { return text_; }
  void set_text(std::string_view value);
  // The text per UTF-16 code unit, as the generator indexes it.
  const std::u16string& text16() const { return text16_; }
  void set_text16(std::u16string_view value);

  // The font drawn with: the one set, else the default font.
  Font* font() const;
  void set_font(Font* f);
  int fontSize() const { return font_size_; }
  void set_fontSize(int size);
  FontStyle fontStyle() const { return font_style_; }
  void set_fontStyle(FontStyle style);
  float lineSpacing() const { return line_spacing_; }
  void set_lineSpacing(float spacing);
  TextAnchor alignment() const { return alignment_; }
  void set_alignment(TextAnchor anchor);
  bool alignByGeometry() const { return align_by_geometry_; }
  void set_alignByGeometry(bool on);
  HorizontalWrapMode horizontalOverflow() const { return horizontal_overflow_; }
  void set_horizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode verticalOverflow() const { return vertical_overflow_; }
  void set_verticalOverflow(VerticalWrapMode mode);
  bool resizeTextForBestFit() const { return best_fit_; }
  void set_resizeTextForBestFit(bool on);
  int resizeTextMinSize() const { return best_fit_min_; }
  void set_resizeTextMinSize(int size);
  int resizeTextMaxSize() const { return best_fit_max_; }
  void set_resizeTextMaxSize(int size);
  bool supportRichText() const { return rich_text_; }
  void set_supportRichText(bool on);

  // Generator pixels per local unit: the canvas's scale factor (1 without a canvas).
  float pixelsPerUnit();
  // The generator of the mesh, and the one the preferred sizes are measured with.
  TextGenerator& cachedTextGenerator() { return generator_; }
  TextGenerator& cachedTextGeneratorForLayout() { return layout_generator_; }
  // The settings the text is generated with for a rectangle of `extents` local units.
  TextGenerationSettings GetGenerationSettings(Vector2 extents);
  // The pivot of the generation rectangle that an anchor means (upper left: 0, 1).
  static Vector2 GetTextAnchorPivot(TextAnchor anchor);

  // The font's atlas.
  Texture* mainTexture() const override;
  // The font's atlas was rebuilt: the mesh is built again (at once during a rebuild pass).
  void FontTextureChanged();

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  void Changed();  // vertices and layout
  void WatchFont();
  void UnwatchFont();

  std::string text_;
  std::u16string text16_;
  Ref<Font> font_;
  int font_size_ = 14;
  FontStyle font_style_ = FontStyle::Normal;
  float line_spacing_ = 1;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool align_by_geometry_ = false;
  HorizontalWrapMode horizontal_overflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode vertical_overflow_ = VerticalWrapMode::Truncate;
  bool best_fit_ = false;
  int best_fit_min_ = 10;
  int best_fit_max_ = 40;
  bool rich_text_ = true;

  TextGenerator generator_;
  mutable TextGenerator layout_generator_;
  Ref<Font> watched_font_;
  int watch_id_ = 0;
  bool populating_ = false;
};

}  // namespace engine

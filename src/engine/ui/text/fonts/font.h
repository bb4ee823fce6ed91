// A font asset: a TrueType (or OpenType) face read by FreeType, optionally with its bold face,
// drawn at any pixel size and style. Glyphs are rendered on request into the font's atlas
// texture, which the renderer samples; metrics come from the file without hinting, so the same
// file gives the same numbers on every machine. When the atlas has to be rebuilt (it grew, or
// at its largest size it was cleared for new glyphs) every glyph's place changes: listeners are
// told once the request that caused it has finished, and texts then build their meshes again.
// Bundles carry fonts as the asset kind "font" (.ttf and .otf files); the default font is the
// built-in DejaVu Sans. Main thread only, like every asset.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/texture2d.h"
#include "engine/core/object.h"
#include "engine/ui/text/fonts/character_info.h"
#include "engine/ui/text/fonts/font_style.h"
#include "engine/ui/text/fonts/glyph_table.h"

namespace engine {

namespace fonts {
class FontFace;
class GlyphAtlas;
}  // namespace fonts

class Font final : public Object {
 public:
  static constexpr std::string_view kAssetKind = "font";
  // The size a request of size 0 means.
  static constexpr int kDefaultSize = 16;

  // A font over the bytes of a font file and, when given, of its bold face. A file FreeType
  // cannot read gives a font that is not ok() (it draws nothing; the reason is in error()).
  Font(std::string name, std::vector<uint8_t> regular, std::vector<uint8_t> bold = {});
  // The same over bytes that outlive the font (the built-in default font's).
  static std::unique_ptr<Font> OverStaticBytes(std::string name, std::span<const uint8_t> regular,
                                               std::span<const uint8_t> bold);
  ~Font() override;

  // The current engine's default font (the built-in "DejaVuSans", regular and bold).
  static Font* GetDefault();

  bool ok() const;
  const std::string& error() const;
  // The family names of the face ("DejaVu Sans").
  const std::vector<std::string>& fontNames() const { return font_names_; }
  bool dynamic() const { return true; }
  int fontSize() const { return kDefaultSize; }
  // Line height and ascent in whole pixels at fontSize().
  int lineHeight() { return LineHeight(kDefaultSize); }
  int ascent() { return Ascent(kDefaultSize); }
  int LineHeight(int size, FontStyle style = FontStyle::Normal);
  int Ascent(int size, FontStyle style = FontStyle::Normal);
  int Descent(int size, FontStyle style = FontStyle::Normal);
  bool HasCharacter(char32_t c) const;

  // Renders the glyphs of the characters (UTF-8, or UTF-16 units with pairs combined) at
  // `size` (0: fontSize()) and `style` into the atlas.
  void RequestCharactersInTexture(std::string_view characters, int size = 0, FontStyle style = FontStyle::Normal);
  void RequestCharactersInTexture(std::u16string_view characters, int size = 0, FontStyle style = FontStyle::Normal);
  // The character's metrics at `size` (0: fontSize()) and `style`, and its atlas rectangle when
  // it has been requested (zero otherwise). False for characters the font does not have and for
  // surrogate units on their own; `info` then has an advance of 0.
  bool GetCharacterInfo(char32_t ch, CharacterInfo& info, int size = 0, FontStyle style = FontStyle::Normal);

  // The atlas (replaced when it is rebuilt).
  Texture2D* texture() const;
  // How many times the atlas has been rebuilt.
  uint64_t atlasGeneration() const { return atlas_generation_; }
  // Listeners told after a rebuild of the atlas; the id removes them.
  int AddTextureRebuiltListener(std::function<void(Font&)> listener);
  void RemoveTextureRebuiltListener(int id);

  // For the text generator: the glyphs at a pixel size (clamped to 1 to 512) and style.
  GlyphTable& Glyphs(int pixelSize, FontStyle style);
  // Puts the glyph of `c` into the atlas (a glyph without pixels needs no place). False when it
  // has no place even in a cleared atlas of the largest size.
  bool PlaceInAtlas(GlyphTable& table, char32_t c);
  // Tells the listeners when the atlas was rebuilt since the last call.
  void NotifyTextureRebuilt();

 private:
  Font(std::string name, std::span<const uint8_t> regular, std::span<const uint8_t> bold,
       std::vector<uint8_t> ownRegular, std::vector<uint8_t> ownBold);
  void Put(Glyph& g, const GlyphTable::Bitmap& b, int x, int y);
  bool RebuildAtlas(GlyphTable& table, Glyph& wanted);

  std::vector<uint8_t> own_regular_, own_bold_;
  std::unique_ptr<fonts::FontFace> face_;
  std::vector<std::string> font_names_;
  std::vector<std::unique_ptr<GlyphTable>> tables_;
  GlyphTable* last_table_ = nullptr;
  std::unique_ptr<fonts::GlyphAtlas> atlas_;
  uint64_t atlas_generation_ = 0;
  bool rebuilt_pending_ = false;
  std::vector<std::pair<int, std::function<void(Font&)>>> listeners_;
  int next_listener_ = 1;
};

// Adds the asset kind "font" to the bundle decoders. Idempotent.
void RegisterFontAssetKind();

}  // namespace engine

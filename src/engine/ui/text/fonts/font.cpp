/*
 * Renders glyphs on demand into one atlas texture per font and tells listeners when that texture
 * has been replaced. Glyph tables, one per pixel size and style, hold the metrics and bitmaps;
 * requesting characters places their bitmaps in the atlas and records texture coordinates in the
 * glyphs. When no room is left, a new atlas is built and every coordinate handed out earlier is
 * out of date. Listeners hear of it only at the end of a request, when the atlas is settled.
 */
#include "engine/ui/text/fonts/font.h"

#include <algorithm>

#include "engine/assets/asset_type.h"
#include "engine/ui/text/fonts/detail/font_face.h"
#include "engine/ui/text/fonts/detail/glyph_atlas.h"
#include "engine/ui/text/unicode/utf16.h"

namespace engine {

Font::Font(std::string name, std::span<const uint8_t> regular, std::span<const uint8_t> bold,
           std::vector<uint8_t> ownRegular, std::vector<uint8_t> ownBold)
    : Object(std::move(name)), own_regular_(std::move(ownRegular)), own_bold_(std::move(ownBold)) {
  // The spans are pointed at the members, not at the moved-from parameters, because the face reads
  // these bytes for as long as it lives. Owned bytes take precedence over the spans passed in.
  if (!own_regular_.empty()) regular = own_regular_;
  if (!own_bold_.empty()) bold = own_bold_;
  face_ = std::make_unique<fonts::FontFace>(regular, bold);
  if (!face_->familyName().empty()) font_names_.push_back(face_->familyName());
  atlas_ = std::make_unique<fonts::GlyphAtlas>();
}

Font::Font(std::string name, std::vector<uint8_t> regular, std::vector<uint8_t> bold)
    : Font(std::move(name), {}, {}, std::move(regular), std::move(bold)) {}

// Nothing is copied: the bytes must outlive the font, as data packed into the program does.
std::unique_ptr<Font> Font::OverStaticBytes(std::string name, std::span<const uint8_t> regular,
                                            std::span<const uint8_t> bold) {
  return std::unique_ptr<Font>(new Font(std::move(name), regular, bold, {}, {}));
}

// Defined here, where FontFace and GlyphAtlas are complete types, as the unique_ptr members need
// for deletion.
Font::~Font() = default;

bool Font::ok() const { return face_->ok(); }
const std::string& Font::error() const { return face_->error(); }
bool Font::HasCharacter(char32_t c) const { return face_->HasCharacter(c); }
Texture2D* Font::texture() const { return atlas_->texture(); }

// A size of 0 or less means the default size, here and in the requests below.
int Font::LineHeight(int size, FontStyle style) { return Glyphs(size > 0 ? size : kDefaultSize, style).lineHeight(); }
int Font::Ascent(int size, FontStyle style) { return Glyphs(size > 0 ? size : kDefaultSize, style).ascent(); }
int Font::Descent(int size, FontStyle style) { return Glyphs(size > 0 ? size : kDefaultSize, style).descent(); }

// Tries the table used last before searching them all, as calls tend to repeat a size and style.
// Tables are held by unique_ptr, so references to them stay valid when the vector grows.
GlyphTable& Font::Glyphs(int pixelSize, FontStyle style) {
  pixelSize = std::clamp(pixelSize, 1, fonts::kMaxPixelSize);
  if (last_table_ != nullptr && last_table_->pixelSize() == pixelSize && last_table_->style() == style)
    return *last_table_;
  for (auto& t : tables_)
    if (t->pixelSize() == pixelSize && t->style() == style) return *(last_table_ = t.get());
  tables_.push_back(std::make_unique<GlyphTable>(*face_, pixelSize, style));
  return *(last_table_ = tables_.back().get());
}

// Atlas rows count from the top but v runs upward, hence the subtraction: in an atlas of 256, a
// glyph of 32 rows at y 64 gets v1 = 0.75 and v0 = 0.625.
void Font::Put(Glyph& g, const GlyphTable::Bitmap& b, int x, int y) {
  atlas_->Blit(x, y, b.width, b.rows, b.coverage.data());
  const auto size = static_cast<float>(atlas_->size());
  g.inAtlas = true;
  g.u0 = static_cast<float>(x) / size;
  g.u1 = static_cast<float>(x + b.width) / size;
  g.v1 = 1.f - static_cast<float>(y) / size;
  g.v0 = 1.f - static_cast<float>(y + b.rows) / size;
}

bool Font::PlaceInAtlas(GlyphTable& table, char32_t c) {
  Glyph& g = table.Mutable(c);
  // A glyph without pixels, such as a space, needs no place and counts as success.
  if (g.inAtlas || !g.hasPixels()) return true;
  const GlyphTable::Bitmap& b = table.bitmap(g);
  int x = 0, y = 0;
  if (atlas_->Place(b.width, b.rows, x, y)) {
    Put(g, b, x, y);
    return true;
  }
  return RebuildAtlas(table, g);
}

// Moves the glyphs in use to a fresh atlas together with `wanted`, which is not yet placed and so
// is not collected twice.
bool Font::RebuildAtlas(GlyphTable& table, Glyph& wanted) {
  struct Entry {
    Glyph* glyph;
    const GlyphTable::Bitmap* bitmap;
    int x = 0, y = 0;
  };
  std::vector<Entry> entries;
  for (auto& t : tables_)
    t->ForEachLoaded([&](Glyph& g) {
      if (g.inAtlas) entries.push_back({&g, &t->bitmap(g)});
    });
  entries.push_back({&wanted, &table.bitmap(wanted)});
  // Tall glyphs first: shelves then waste little.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.bitmap->rows > b.bitmap->rows; });
  // Only noted here, since the request that led to this may still be placing characters;
  // NotifyTextureRebuilt reports it later.
  rebuilt_pending_ = true;
  ++atlas_generation_;
  // Doubles until all fit: from 256 it tries 512, 1024 and 2048. An atlas already at the maximum
  // is repacked at that size, and the loop ends there in any case.
  for (int size = std::min(atlas_->size() * 2, fonts::GlyphAtlas::kMaxSize);; size *= 2) {
    auto next = std::make_unique<fonts::GlyphAtlas>(size);
    bool fits = true;
    // After the first failure `fits` stops further placing. The positions stored so far do no
    // harm, as the next size overwrites them.
    for (Entry& e : entries) fits = fits && next->Place(e.bitmap->width, e.bitmap->rows, e.x, e.y);
    if (fits || size >= fonts::GlyphAtlas::kMaxSize) {
      atlas_ = std::move(next);
      if (fits) {
        for (Entry& e : entries) Put(*e.glyph, *e.bitmap, e.x, e.y);
        return true;
      }
      // Even the largest atlas cannot hold them all: start it afresh with the glyph asked for;
      // the texts told of the rebuild ask again for theirs.
      for (Entry& e : entries) e.glyph->inAtlas = false;
      const GlyphTable::Bitmap& b = table.bitmap(wanted);
      int x = 0, y = 0;
      // Fails only if the glyph does not fit even into an empty atlas of the largest size.
      if (!atlas_->Place(b.width, b.rows, x, y)) return false;
      Put(wanted, b, x, y);
      return true;
    }
  }
}

void Font::RequestCharactersInTexture(std::u16string_view characters, int size, FontStyle style) {
  GlyphTable& table = Glyphs(size > 0 ? size : kDefaultSize, style);
  // Steps by code point, so a surrogate pair is one character and advances by two units. Unpaired
  // surrogates are skipped.
  for (size_t i = 0; i < characters.size(); i += utf16::CodePointUnits(characters, i)) {
    const char32_t c = utf16::CodePointAt(characters, i);
    if (!utf16::IsSurrogate(c)) PlaceInAtlas(table, c);
  }
  NotifyTextureRebuilt();
}

void Font::RequestCharactersInTexture(std::string_view characters, int size, FontStyle style) {
  RequestCharactersInTexture(utf16::FromUtf8(characters), size, style);
}

// Only reads: it places nothing in the atlas, so a character not requested before has its metrics
// but zero texture coordinates. On failure `info` still carries the character, the resolved size
// and the style.
bool Font::GetCharacterInfo(char32_t ch, CharacterInfo& info, int size, FontStyle style) {
  info = CharacterInfo{};
  info.index = ch;
  info.size = size > 0 ? size : kDefaultSize;
  info.style = style;
  if (!ok() || utf16::IsSurrogate(ch) || ch > 0x10FFFF) return false;
  const Glyph& g = Glyphs(info.size, style).Get(ch);
  if (!g.present) return false;
  info.advance = g.advance;
  info.minX = g.minX;
  info.maxX = g.maxX;
  info.minY = g.minY;
  info.maxY = g.maxY;
  if (g.inAtlas) {
    info.uvBottomLeft = {g.u0, g.v0};
    info.uvBottomRight = {g.u1, g.v0};
    info.uvTopRight = {g.u1, g.v1};
    info.uvTopLeft = {g.u0, g.v1};
  }
  return true;
}

int Font::AddTextureRebuiltListener(std::function<void(Font&)> listener) {
  listeners_.emplace_back(next_listener_, std::move(listener));
  return next_listener_++;
}

void Font::RemoveTextureRebuiltListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Font::NotifyTextureRebuilt() {
  if (!rebuilt_pending_) return;
  // Cleared before the calls, so that a rebuild caused by a listener's own request is reported as
  // well.
  rebuilt_pending_ = false;
  // A listener may add or remove listeners: call those present now that are still there.
  std::vector<int> ids;
  ids.reserve(listeners_.size());
  for (const auto& l : listeners_) ids.push_back(l.first);
  for (int id : ids) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; });
    if (it == listeners_.end()) continue;
    // Copied because a listener that removes itself would otherwise destroy the function while it
    // runs.
    auto listener = it->second;
    listener(*this);
  }
}

namespace {

// Takes over the payload's bytes, so the font owns its data. A face that cannot be read gives null
// with the reason in `error`.
std::unique_ptr<Object> DecodeFont(AssetPayload&& payload, const AssetType&, std::string& error) {
  auto font = std::make_unique<Font>(payload.name, std::move(payload.bytes));
  if (!font->ok()) {
    error = font->error();
    return nullptr;
  }
  return font;
}

}  // namespace

void RegisterFontAssetKind() { RegisterAssetDecoder(std::string(Font::kAssetKind), &DecodeFont); }

}  // namespace engine

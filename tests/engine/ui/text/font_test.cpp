// Fonts: metrics straight from FreeType for the packaged font, character info per UTF-16 unit,
// the atlas and its rebuilds, font assets from bytes.
#include "engine/ui/text/fonts/font.h"

#include <freetype/freetype.h>
#include <ft2build.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/ui/text/unicode/utf16.h"
#include "support/engine_test.h"

namespace {

using namespace engine;

class FontTest : public qvtest::EngineTest {};

// The advance FreeType itself gives for `text` at `size`, read from the font file, unhinted and
// rounded to whole pixels per character.
int FreeTypeAdvance(const char* text, int size) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  EXPECT_EQ(FT_Init_FreeType(&lib), 0);
  EXPECT_EQ(FT_New_Face(lib, QV_DEFAULT_FONT_REGULAR, 0, &face), 0);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
  int sum = 0;
  for (const char* p = text; *p; ++p) {
    EXPECT_EQ(FT_Load_Char(face, static_cast<FT_ULong>(*p), FT_LOAD_NO_HINTING), 0);
    sum += static_cast<int>((face->glyph->advance.x + 32) >> 6);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return sum;
}

int FontAdvance(Font& font, const char* text, int size) {
  int sum = 0;
  for (const char* p = text; *p; ++p) {
    CharacterInfo info;
    EXPECT_TRUE(font.GetCharacterInfo(static_cast<char32_t>(*p), info, size));
    sum += info.advance;
  }
  return sum;
}

TEST_F(FontTest, AdvancesMatchFreeTypeForThePackagedFont) {
  Font* font = Font::GetDefault();
  ASSERT_TRUE(font->ok());
  EXPECT_EQ(font->fontNames(), std::vector<std::string>{"DejaVu Sans"});
  const struct {
    const char* text;
    int size;
    int advance;  // the numbers as this font file gives them
  } table[] = {
      {"l", 14, 4}, {"W", 14, 14}, {"00:00:00", 14, 64}, {"l", 28, 8}, {"W", 28, 28}, {"00:00:00", 28, 126},
  };
  for (const auto& row : table) {
    EXPECT_EQ(FontAdvance(*font, row.text, row.size), FreeTypeAdvance(row.text, row.size))
        << row.text << " at " << row.size;
    EXPECT_EQ(FontAdvance(*font, row.text, row.size), row.advance) << row.text << " at " << row.size;
  }
  EXPECT_EQ(font->LineHeight(14), 16);
  EXPECT_EQ(font->Ascent(14), 13);
}

TEST_F(FontTest, CharacterInfoIsPerUnitAndRequestedGlyphsGetAtlasRectangles) {
  Font* font = Font::GetDefault();
  CharacterInfo info;
  EXPECT_FALSE(font->GetCharacterInfo(0xD83D, info, 14));  // half of a pair
  EXPECT_EQ(info.advance, 0);
  EXPECT_FALSE(font->GetCharacterInfo(0x10FFFD, info, 14));  // not in the font
  ASSERT_TRUE(font->GetCharacterInfo(U'A', info, 14));
  EXPECT_EQ(info.uvTopRight.x, 0.f);  // not requested yet
  font->RequestCharactersInTexture("A", 14);
  ASSERT_TRUE(font->GetCharacterInfo(U'A', info, 14));
  EXPECT_GT(info.uvTopRight.x, info.uvBottomLeft.x);
  EXPECT_GT(info.uvTopRight.y, info.uvBottomLeft.y);
  EXPECT_GT(info.glyphWidth(), 0);
  CharacterInfo bold;
  ASSERT_TRUE(font->GetCharacterInfo(U'A', bold, 14, FontStyle::Bold));
  EXPECT_GE(bold.advance, info.advance);
  // The Arabic presentation forms that right-to-left shaping produces (isolated beh, final
  // alef, the lam-alef ligature), in both faces.
  for (char32_t c : {U'\uFE8F', U'\uFE8E', U'\uFEFB'}) {
    EXPECT_TRUE(font->HasCharacter(c)) << static_cast<int>(c);
    EXPECT_TRUE(font->GetCharacterInfo(c, info, 14)) << static_cast<int>(c);
    EXPECT_GT(info.advance, 0);
    EXPECT_TRUE(font->GetCharacterInfo(c, bold, 14, FontStyle::Bold)) << static_cast<int>(c);
  }
}

TEST_F(FontTest, AFullAtlasGrowsAndTellsItsListenersOnce) {
  Font* font = Font::GetDefault();
  int told = 0;
  const int id = font->AddTextureRebuiltListener([&](Font&) { ++told; });
  const int before = font->texture()->width();
  std::u16string many;
  for (char16_t c = 0x21; c < 0x7F; ++c) many.push_back(c);
  for (char16_t c = 0x410; c < 0x450; ++c) many.push_back(c);  // Cyrillic
  font->RequestCharactersInTexture(many, 40);
  EXPECT_GT(font->texture()->width(), before);
  EXPECT_EQ(told, 1);
  // Every glyph asked for has a place in the new atlas.
  for (char16_t c : many) {
    CharacterInfo info;
    ASSERT_TRUE(font->GetCharacterInfo(c, info, 40));
    EXPECT_GT(info.uvTopRight.x, 0.f);
  }
  font->RemoveTextureRebuiltListener(id);
  font->RequestCharactersInTexture(many, 60);
  EXPECT_EQ(told, 1);
}

TEST_F(FontTest, FontAssetsDecodeFromFileBytesAndRefuseOthers) {
  std::ifstream in(QV_DEFAULT_FONT_REGULAR, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Font font("DejaVuSans", bytes);
  ASSERT_TRUE(font.ok());
  CharacterInfo info;
  EXPECT_TRUE(font.GetCharacterInfo(U'W', info, 14));
  EXPECT_EQ(info.advance, 14);
  Font broken("broken", std::vector<uint8_t>{1, 2, 3, 4});
  EXPECT_FALSE(broken.ok());
  EXPECT_FALSE(broken.error().empty());
  EXPECT_FALSE(broken.GetCharacterInfo(U'W', info, 14));
  broken.RequestCharactersInTexture("W", 14);  // draws nothing, does not fail
}

}  // namespace

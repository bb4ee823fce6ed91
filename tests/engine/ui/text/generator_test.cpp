// The text generator: wrapping, alignment, overflow, best fit, rich-text pass-through and the
// inputs that must not break it. Advances of DejaVu Sans at 14 px: "a" 9, space 4, "W" 14,
// "l" 4, a missing glyph (CJK) 8, U+1F600 15, a combining acute 0; lines are 16 px high.
#include "engine/ui/text/generator/text_generator.h"

#include <gtest/gtest.h>

#include "engine/ui/text/fonts/font.h"
#include "engine/ui/text/unicode/utf16.h"
#include "support/engine_test.h"

namespace {

using namespace engine;

class GeneratorTest : public qvtest::EngineTest {
 protected:
  // A rectangle of w x h pixels with its origin at the top-left corner.
  static TextGenerationSettings Box(float w, float h) {
    TextGenerationSettings s;
    s.generationExtents = {w, h};
    s.pivot = {0, 1};
    return s;
  }
  static std::vector<int> LineStarts(const TextGenerator& g) {
    std::vector<int> starts;
    for (const UILineInfo& l : g.lines()) starts.push_back(l.startCharIdx);
    return starts;
  }
  // Whether the quad of unit `i` has an area.
  static bool Drawn(const TextGenerator& g, int i) {
    const auto& v = g.verts();
    return v[static_cast<size_t>(i) * 4].position.x != v[static_cast<size_t>(i) * 4 + 2].position.x;
  }
  TextGenerator gen;
};

TEST_F(GeneratorTest, WrappingTable) {
  const struct {
    float width;
    std::u16string text;
    std::vector<int> starts;
  } table[] = {
      {100, u"aa aa aa", {0}},
      {40, u"aa aa aa", {0, 6}},  // "aa aa" is exactly 40; the space after it hangs
      {39, u"aa aa aa", {0, 3, 6}},
      {30, u"aaaaaaa", {0, 3, 6}},    // a word longer than the line breaks between characters
      {100, u"ab\ncd\n", {0, 3, 6}},  // "\n" always breaks; the text's end starts a line
      {30, u"\u4E00aaa", {0, 1}},     // after a CJK character a line may end
      {30, u"\u4E00\u4E01\u4E02\u4E03", {0, 3}},
      {10, u"a\U0001F600a", {0, 1, 3}},  // never between the two units of a pair
      {8, u"a\u0301a", {0, 2}},          // never before a combining mark
      {0, u"", {0}},
  };
  for (const auto& row : table) {
    ASSERT_TRUE(gen.Populate(row.text, Box(row.width, 1000)));
    EXPECT_EQ(LineStarts(gen), row.starts) << utf16::ToUtf8(row.text) << " in " << row.width;
    EXPECT_EQ(gen.characterCount(), static_cast<int>(row.text.size()));
    EXPECT_EQ(gen.characters().size(), row.text.size() + 1);
    EXPECT_EQ(gen.vertexCount(), 4 * gen.characterCountVisible());
  }
}

TEST_F(GeneratorTest, AlignmentTable) {
  // "aa" is 18 x 16 in a 100 x 50 rectangle around its centre (x -50..50, y -25..25).
  const struct {
    TextAnchor anchor;
    float x, y;
  } table[] = {
      {TextAnchor::UpperLeft, -50, 25}, {TextAnchor::UpperCenter, -9, 25}, {TextAnchor::UpperRight, 32, 25},
      {TextAnchor::MiddleLeft, -50, 8}, {TextAnchor::MiddleCenter, -9, 8}, {TextAnchor::MiddleRight, 32, 8},
      {TextAnchor::LowerLeft, -50, -9}, {TextAnchor::LowerCenter, -9, -9}, {TextAnchor::LowerRight, 32, -9},
  };
  for (const auto& row : table) {
    TextGenerationSettings s;
    s.generationExtents = {100, 50};
    s.textAnchor = row.anchor;
    ASSERT_TRUE(gen.Populate(u"aa", s));
    EXPECT_EQ(gen.characters()[0].cursorPos.x, row.x) << static_cast<int>(row.anchor);
    EXPECT_EQ(gen.characters()[0].cursorPos.y, row.y) << static_cast<int>(row.anchor);
    EXPECT_EQ(gen.characters()[1].cursorPos.x, row.x + 9);
    EXPECT_EQ(gen.lines()[0].topY, row.y);
  }
  EXPECT_EQ(gen.rectExtents(), (Rect{-50, -25, 100, 50}));
}

TEST_F(GeneratorTest, AlignByGeometryUsesTheGlyphBoxes) {
  TextGenerationSettings s = Box(100, 20);
  s.textAnchor = TextAnchor::UpperRight;
  ASSERT_TRUE(gen.Populate(u"l", s));
  const float byAdvance = gen.characters()[0].cursorPos.x;  // advance 4: 96
  s.alignByGeometry = true;
  ASSERT_TRUE(gen.Populate(u"l", s));
  // The stem of "l" covers 1..3 of its advance: its box ends at the right edge.
  EXPECT_EQ(byAdvance, 96);
  EXPECT_EQ(gen.verts()[1].position.x, 100);
}

TEST_F(GeneratorTest, OverflowTable) {
  const struct {
    HorizontalWrapMode h;
    VerticalWrapMode v;
    int lines, visible;
  } table[] = {
      {HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, 3, 3},  // only the first line fits 20 px
      {HorizontalWrapMode::Wrap, VerticalWrapMode::Overflow, 3, 8},
      {HorizontalWrapMode::Overflow, VerticalWrapMode::Truncate, 1, 8},
      {HorizontalWrapMode::Overflow, VerticalWrapMode::Overflow, 1, 8},
  };
  for (const auto& row : table) {
    TextGenerationSettings s = Box(39, 20);
    s.horizontalOverflow = row.h;
    s.verticalOverflow = row.v;
    ASSERT_TRUE(gen.Populate(u"aa aa aa", s));
    EXPECT_EQ(gen.lineCount(), row.lines);
    EXPECT_EQ(gen.characterCountVisible(), row.visible);
    EXPECT_EQ(gen.vertexCount(), 4 * row.visible);
  }
  // Too low for even one line: nothing is drawn.
  ASSERT_TRUE(gen.Populate(u"aa", Box(100, 10)));
  EXPECT_EQ(gen.characterCountVisible(), 0);
  EXPECT_EQ(gen.GetPreferredWidth(u"aa aa aa", Box(39, 20)), 62);
  EXPECT_EQ(gen.GetPreferredHeight(u"aa aa aa", Box(39, 20)), 48);
}

TEST_F(GeneratorTest, BestFitPicksTheLargestSizeThatFits) {
  TextGenerationSettings s = Box(100, 100);
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.resizeTextForBestFit = true;
  s.resizeTextMinSize = 6;
  s.resizeTextMaxSize = 80;
  ASSERT_TRUE(gen.Populate(u"aaaa", s));
  const int size = gen.fontSizeUsedForBestFit();
  EXPECT_GT(size, 6);
  EXPECT_LT(size, 80);
  TextGenerator check;
  TextGenerationSettings fixed = s;
  fixed.resizeTextForBestFit = false;
  fixed.fontSize = size;
  EXPECT_LE(check.GetPreferredWidth(u"aaaa", fixed), 100);
  fixed.fontSize = size + 1;
  EXPECT_GT(check.GetPreferredWidth(u"aaaa", fixed), 100);
  // Nothing fits: the smallest size.
  ASSERT_TRUE(gen.Populate(u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", s));
  EXPECT_EQ(gen.fontSizeUsedForBestFit(), 6);
}

TEST_F(GeneratorTest, RichTextReachesVertexColoursAndStylesAndKeepsIndices) {
  const std::u16string text = u"a<color=#ff000080>b</color><b>a</b><size=28>W</size>c";
  ASSERT_TRUE(gen.Populate(text, Box(500, 100)));
  EXPECT_EQ(gen.characterCount(), static_cast<int>(text.size()));
  const size_t b = text.find(u'b'), bold = text.find(u"a</b>"), w = text.find(u'W'), c = text.rfind(u'c');
  EXPECT_EQ(gen.verts()[0].color, (Color32{255, 255, 255, 255}));
  EXPECT_EQ(gen.verts()[b * 4].color, (Color32{255, 0, 0, 128}));
  for (size_t i = 1; i < b; ++i) EXPECT_FALSE(Drawn(gen, static_cast<int>(i))) << "markup unit " << i;
  EXPECT_TRUE(Drawn(gen, static_cast<int>(b)));
  CharacterInfo boldA;
  Font::GetDefault()->GetCharacterInfo(U'a', boldA, 14, FontStyle::Bold);
  EXPECT_EQ(gen.characters()[bold].charWidth, static_cast<float>(boldA.advance));
  EXPECT_EQ(gen.characters()[w].charWidth, 28);  // "W" at 28 px
  EXPECT_EQ(gen.characters()[c].cursorPos.x, 9 + 9 + boldA.advance + 28);
  // The tallest size on the line sets its height.
  EXPECT_EQ(gen.lines()[0].height, Font::GetDefault()->LineHeight(28));
}

TEST_F(GeneratorTest, AQuadReservesABoxWithZeroTextureCoordinates) {
  const std::u16string text = u"a<quad size=20 width=0.5/>b";
  ASSERT_TRUE(gen.Populate(text, Box(500, 100)));
  const size_t q = 1;
  const auto& v = gen.verts();
  EXPECT_EQ(v[q * 4 + 1].position.x - v[q * 4].position.x, 10);
  EXPECT_EQ(v[q * 4].position.y - v[q * 4 + 3].position.y, 20);
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(v[q * 4 + k].uv0, (Vector4{0, 0, 0, 0}));
  EXPECT_EQ(gen.characters()[text.find(u'b')].cursorPos.x, 19);
  // Without rich text the tag is text.
  TextGenerationSettings plain = Box(500, 100);
  plain.richText = false;
  ASSERT_TRUE(gen.Populate(text, plain));
  EXPECT_TRUE(Drawn(gen, 1));
}

TEST_F(GeneratorTest, UnknownUnclosedAndMismatchedTagsAreShownAsText) {
  for (const std::u16string text : {u"<x>a</x>", u"<b>a", u"a</b>", u"<b>a</i>", u"<color=nope>a</color>",
                                    u"<size=>a</size>", u"<quad width=1/>", u"<b"}) {
    ASSERT_TRUE(gen.Populate(text, Box(500, 100)));
    EXPECT_TRUE(Drawn(gen, 0)) << utf16::ToUtf8(text);  // the "<" (or the first letter) is drawn
    EXPECT_GT(gen.characters()[text.size()].cursorPos.x, 0) << utf16::ToUtf8(text);
  }
  // Proper nesting: the inner pair is markup, the outer "<b>" left open stays text.
  const std::u16string text = u"<b><i>a</i>";
  ASSERT_TRUE(gen.Populate(text, Box(500, 100)));
  EXPECT_TRUE(Drawn(gen, 0));
  EXPECT_FALSE(Drawn(gen, 3));
}

TEST_F(GeneratorTest, BadNumbersAndHugeTextsStayBounded) {
  TextGenerationSettings s = Box(100, 100);
  s.fontSize = 0;
  EXPECT_TRUE(gen.Populate(u"a", s));
  s.fontSize = 10000;
  s.scaleFactor = std::numeric_limits<float>::quiet_NaN();
  s.generationExtents = {std::numeric_limits<float>::infinity(), -5};
  EXPECT_TRUE(gen.Populate(u"a", s));
  EXPECT_EQ(gen.characters()[1].cursorPos.x - gen.characters()[0].cursorPos.x, gen.characters()[0].charWidth);

  // A megabyte of words (and one of tags): laid out in one pass each, the mesh capped.
  std::u16string words;
  for (int i = 0; i < 250000; ++i) words += u"aaa ";
  TextGenerationSettings big = Box(300, 100);
  big.verticalOverflow = VerticalWrapMode::Overflow;
  engine::LogRecorder log;
  ASSERT_TRUE(gen.Populate(words, big));
  EXPECT_EQ(gen.characterCount(), 1000000);
  EXPECT_EQ(gen.characterCountVisible(), TextGenerator::kMaxVisibleCharacters);
  EXPECT_EQ(gen.vertexCount(), 4 * TextGenerator::kMaxVisibleCharacters);
  EXPECT_GT(gen.lineCount(), 10000);
  std::u16string tags;
  for (int i = 0; i < 100000; ++i) tags += u"<b>x</b>";
  ASSERT_TRUE(gen.Populate(tags, big));
  EXPECT_EQ(gen.characterCount(), 800000);
  EXPECT_LE(log.Count("longer than a mesh can draw"), 1);
}

TEST_F(GeneratorTest, InvalidUtf8IsDrawnAsReplacementCharacters) {
  ASSERT_TRUE(gen.Populate(std::string_view("a\xFF\xC0z"), Box(500, 100)));
  EXPECT_EQ(gen.characterCount(), 4);
  EXPECT_EQ(gen.text(), u"a\uFFFD\uFFFDz");
}

TEST_F(GeneratorTest, PopulatingTheSameTextAndSettingsAgainReusesTheResult) {
  const TextGenerationSettings s = Box(100, 100);
  ASSERT_TRUE(gen.Populate(u"abc", s));
  const UIVertex* first = gen.verts().data();
  ASSERT_TRUE(gen.Populate(u"abc", s));
  EXPECT_EQ(gen.verts().data(), first);
  gen.Invalidate();
  ASSERT_TRUE(gen.Populate(u"abc", s));
  EXPECT_EQ(gen.vertexCount(), 12);
}

}  // namespace

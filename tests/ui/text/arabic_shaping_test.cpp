// Right-to-left shaping: the joining forms, tags, mirrored brackets, line breaks by measured
// width, the cache and its key, the auto-fixer component, bad input, and agreement with ICU's
// shaping and bidi reordering on a corpus of mixed lines.
#include "ui/text/arabic_fixer_tool.h"

#include <gtest/gtest.h>
#include <unicode/ubidi.h>
#include <unicode/ushape.h>

#include <fstream>
#include <sstream>

#include "engine/ui/text/unicode/utf16.h"
#include "engine/ui/ui_test.h"
#include "services/database/game_local_db.h"
#include "ui/text/arabic_fix_advance.h"
#include "ui/text/arabic_text_auto_fixer.h"

namespace {

using engine::utf16::FromUtf8;
using engine::utf16::ToUtf8;
using qv::ArabicFixAdvance;
using qv::ArabicFixerTool;

std::u16string Fix(std::u16string_view logical, bool tashkeel = false, bool hindu = false) {
  return ArabicFixAdvance::_FixLineAdvance(logical, tashkeel, hindu);
}

// ICU: contextual shaping in logical order, then the bidi reordering of a right-to-left paragraph.
std::u16string IcuVisual(std::u16string_view logical) {
  UErrorCode e = U_ZERO_ERROR;
  std::u16string shaped(logical.size() * 2 + 8, u'\0');
  const int32_t n = u_shapeArabic(
      logical.data(), static_cast<int32_t>(logical.size()), shaped.data(), static_cast<int32_t>(shaped.size()),
      U_SHAPE_LETTERS_SHAPE | U_SHAPE_LENGTH_GROW_SHRINK | U_SHAPE_TEXT_DIRECTION_LOGICAL, &e);
  EXPECT_TRUE(U_SUCCESS(e)) << u_errorName(e);
  shaped.resize(static_cast<size_t>(n));
  UBiDi* bidi = ubidi_open();
  ubidi_setPara(bidi, shaped.data(), n, UBIDI_RTL, nullptr, &e);
  std::u16string visual(shaped.size() + 8, u'\0');
  const int32_t m =
      ubidi_writeReordered(bidi, visual.data(), static_cast<int32_t>(visual.size()), UBIDI_DO_MIRRORING, &e);
  ubidi_close(bidi);
  EXPECT_TRUE(U_SUCCESS(e)) << u_errorName(e);
  visual.resize(static_cast<size_t>(m));
  return visual;
}

std::u16string WithoutSpaces(std::u16string s) {
  std::erase(s, u' ');
  return s;
}

TEST(ArabicShapingTest, AgreesWithIcuOnTheCorpus) {
  std::ifstream in(QV_TEXT_DATA_DIR "/bidi_corpus.txt");
  ASSERT_TRUE(in) << QV_TEXT_DATA_DIR;
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string kind = line.substr(0, tab);
    const std::u16string logical = FromUtf8(line.substr(tab + 1));
    const std::u16string ours = Fix(logical), icu = IcuVisual(logical);
    if (kind == "exact") {
      EXPECT_EQ(ToUtf8(ours), ToUtf8(icu)) << line;
    } else {
      EXPECT_EQ(ToUtf8(WithoutSpaces(ours)), ToUtf8(WithoutSpaces(icu))) << line;
    }
    ++checked;
  }
  EXPECT_GE(checked, 20);
}

TEST(ArabicShapingTest, JoiningFormsTagsAndBrackets) {
  struct Case {
    std::u16string in, out;
  };
  const std::vector<Case> cases = {
      // alef (no joining) + beh initial + teh final, reversed
      {u"ابت", u"\uFE96\uFE91\uFE8D"},
      // beh initial, teh medial, beh final
      {u"بتب", u"\uFE90\uFE98\uFE91"},
      // lam-alef: one ligature, isolated and final
      {u"لا", u"\uFEFB"},
      {u"بلا", u"\uFEFC\uFE91"},
      // tags stay in order around the reversed word
      {u"<color=red>ابت</color>", u"<color=red>\uFE96\uFE91\uFE8D</color>"},
      // words and the number keep their own order
      {u"ابت 123 ابت", u"\uFE96\uFE91\uFE8D 123 \uFE96\uFE91\uFE8D"},
      // brackets mirror so that they still enclose the word; Latin words keep their letters'
      // order (and the spaces beside them, which go with the left-to-right runs)
      {u"abc (ابت) xyz", u" xyz(\uFE96\uFE91\uFE8D)abc "},
      // bad input: a ">" without "<" is dropped; an isolated lam; tashkeel only; empty lines
      {u"ب>ت", u"\uFE95\uFE8F"},  // shaped with the ">" between them: isolated
      {u"بل", u"\uFEDE\uFE91"},
      {u"ل", u"\uFEDD"},
      {u"\u064E\u0650", u"\u0650\u064E"},
      {u"", u""},
      {u"\n\n", u"\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToUtf8(Fix(c.in)), ToUtf8(c.out)) << ToUtf8(c.in);
}

TEST(ArabicShapingTest, TashkeelAndHinduDigits) {
  // Taken out, shaped, put back after their letters; a shadda and a fatha make one mark.
  EXPECT_EQ(ToUtf8(Fix(u"بَت", true)), ToUtf8(u"\uFE96\u064E\uFE91"));
  EXPECT_EQ(ToUtf8(Fix(u"بَّت", true)), ToUtf8(u"\uFE96\uFC60\uFE91"));
  EXPECT_EQ(ToUtf8(Fix(u"\u064E\u0650", true)), ToUtf8(u"\u0650\u064E"));  // marks only: none lost
  // Arabic-Indic digits are right-to-left characters to the shaper, one by one.
  EXPECT_EQ(ToUtf8(Fix(u"12", false, true)), ToUtf8(u"\u0662\u0661"));
}

TEST(ArabicShapingTest, KeysOfFiftyCharactersAndMoreAreDigests) {
  const std::u16string k49(49, u'a'), k50(50, u'a');
  EXPECT_EQ(ArabicFixAdvance::ComputeKey(k49), std::string(49, 'a'));
  const std::string digest = ArabicFixAdvance::ComputeKey(k50);
  EXPECT_EQ(digest.size(), 32u);
  EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(ArabicShapingTest, InsertInSubLineBreaksAtTheSpaceOnTheLogicalStartSide) {
  // Visual "DD CC BB AA" (logical start at the end), every character 10 wide, room for 5.
  std::u16string line = u"DD CC BB AA";
  ArabicFixAdvance::InsertInSubLine(line, 50, std::vector<int>(line.size(), 10));
  EXPECT_EQ(ToUtf8(line), "DD CC\nBB AA");
  // Tags have no width; a line without spaces stays whole.
  std::u16string tagged = u"<b>DDDD</b> AAAA", solid = u"AAAAAAAAAA";
  ArabicFixAdvance::InsertInSubLine(tagged, 45, std::vector<int>(tagged.size(), 10));
  EXPECT_EQ(ToUtf8(tagged), "<b>DDDD</b>\nAAAA");
  ArabicFixAdvance::InsertInSubLine(solid, 45, std::vector<int>(solid.size(), 10));
  EXPECT_EQ(ToUtf8(solid), "AAAAAAAAAA");
}

class ArabicFixAdvanceTest : public uitest::UITest {
 protected:
  ArabicFixAdvanceTest() { ArabicFixAdvance::ClearCache(); }
  engine::Text* MakeText(float width) {
    if (canvas_ == nullptr) canvas_ = MakeCanvas(400, 200);
    auto* t = Make<engine::Text>("Arabic", canvas_->transform(), {width, 100});
    t->set_fontSize(20);
    return t;
  }
  engine::Canvas* canvas_ = nullptr;
};

TEST_F(ArabicFixAdvanceTest, LinesBreakByMeasuredWidthAndReadTopToBottom) {
  const std::u16string words = u"كلمة أولى كلمة ثانية";
  engine::Text* wide = MakeText(1000);
  EXPECT_EQ(ToUtf8(ArabicFixAdvance::FixUGUI(wide, words, true)), ToUtf8(Fix(words)));
  // The same text in a narrow rectangle is shaped again (the width is part of the key).
  engine::Text* narrow = MakeText(110);
  const std::u16string broken = ArabicFixAdvance::FixUGUI(narrow, words, true);
  EXPECT_EQ(ToUtf8(broken), ToUtf8(Fix(u"كلمة أولى") + u"\n" + Fix(u"كلمة ثانية")));
  EXPECT_EQ(ArabicFixAdvance::cacheSize(), 2);
  // Not breaking: the flag is part of the key too.
  EXPECT_EQ(ToUtf8(ArabicFixAdvance::FixUGUI(narrow, words, false)), ToUtf8(Fix(words)));
  EXPECT_TRUE(ArabicFixAdvance::FixUGUI(nullptr, words, true).empty());
  EXPECT_TRUE(ArabicFixAdvance::FixUGUI(narrow, u"", true).empty());
}

TEST_F(ArabicFixAdvanceTest, TheCacheIsBounded) {
  engine::Text* t = MakeText(300);
  for (int i = 0; i < 1000; ++i) ArabicFixAdvance::FixUGUI(t, u"باقي " + FromUtf8(std::to_string(i)), true);
  EXPECT_EQ(ArabicFixAdvance::cacheSize(), ArabicFixAdvance::kCacheCapacity);
}

TEST_F(ArabicFixAdvanceTest, TheAutoFixerShapesChangedTextsInArabicOnly) {
  engine().mutable_app().systemLanguage = "ar_SA";
  engine::Text* t = MakeText(300);
  t->set_text("ابت");
  auto* fixer = t->gameObject()->AddComponent<qv::ArabicTextAutoFixer>();
  Frames(1);
  EXPECT_EQ(t->text(), "ابت");  // the text it started with is not shaped
  t->set_text("بتب");
  Frames(1);
  EXPECT_EQ(t->text16(), Fix(u"بتب"));
  t->set_text("abc");
  Frames(1);
  EXPECT_EQ(t->text(), "abc");
  EXPECT_TRUE(fixer->enabled());

  qv::GameLocalDB::INSTANCE()->SetValue("Language", "2");
  engine::Text* other = MakeText(300);
  auto* off = other->gameObject()->AddComponent<qv::ArabicTextAutoFixer>();
  EXPECT_FALSE(off->enabled());
  EXPECT_FALSE(off->isArabic());
}

}  // namespace

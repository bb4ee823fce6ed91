// The string model: UTF-8 and UTF-16 at the border, categories, and regular expressions over
// UTF-16 with \G and lazy quantifiers.
#include "engine/ui/text/unicode/regex.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/text/unicode/unicode_category.h"
#include "engine/ui/text/unicode/utf16.h"

namespace {

using namespace engine;

// Each case checks three functions against one another: the conversion, the length, and the
// sanitizer, whose output must itself be valid UTF-8.
TEST(Utf16Test, InvalidUtf8BecomesOneReplacementPerBadSequenceAndLengthsAgree) {
  const struct {
    std::string utf8;
    std::u16string expected;
  } cases[] = {
      {"abc", u"abc"},
      {"\xE4\xBD\xA0\xE5\xA5\xBD", u"\u4F60\u597D"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // one code point, two units
      {"a\xFF"
       "b",
       u"a\uFFFD"
       "b"},                                    // a byte that never starts a sequence
      {"a\xE4\xBD", u"a\uFFFD"},                // a sequence cut short at the end
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // an overlong form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf16::FromUtf8(c.utf8), c.expected) << c.utf8;
    // Length counts UTF-16 units, not bytes or code points: the four bytes of U+1F600 count as 2,
    // and the three bytes of the encoded surrogate as 3 replacements.
    EXPECT_EQ(utf16::Length(c.utf8), c.expected.size()) << c.utf8;
    EXPECT_TRUE(utf16::IsValidUtf8(utf16::SanitizeUtf8(c.utf8)));
  }
}

TEST(Utf16Test, ARoundTripKeepsEveryIndexEvenWithUnpairedSurrogates) {
  // The literal is split because a \x escape takes every hex digit that follows, so "\xD800b"
  // would be read as one escape. The units are a, D800, b, the pair at 3 and 4, c and DC00: seven
  // in all.
  const std::u16string text =
      u"a\xD800"
      "b\U0001F600c\xDC00";
  // An unpaired surrogate is one unit and so is U+FFFD, so replacing it moves no later index.
  const std::u16string back = utf16::FromUtf8(utf16::ToUtf8(text));
  ASSERT_EQ(back.size(), text.size());
  EXPECT_EQ(back,
            u"a\uFFFD"
            "b\U0001F600c\uFFFD");
  EXPECT_EQ(utf16::CodePointAt(text, 3), U'\U0001F600');
  EXPECT_EQ(utf16::CodePointUnits(text, 3), 2u);
  EXPECT_EQ(utf16::CodePointAt(text, 1), char32_t{0xD800});  // unpaired: the unit itself
}

TEST(UnicodeCategoryTest, ClassesFollowTheGeneralCategories) {
  EXPECT_EQ(unicode::GetCategory(U'A'), UnicodeCategory::UppercaseLetter);
  EXPECT_EQ(unicode::GetCategory(0xD83D), UnicodeCategory::Surrogate);
  EXPECT_EQ(unicode::GetCategory(0x0301), UnicodeCategory::NonSpacingMark);
  EXPECT_TRUE(unicode::IsWordChar(U'_'));
  EXPECT_TRUE(unicode::IsWordChar(0x0628));  // Arabic beh
  EXPECT_TRUE(unicode::IsWordChar(U'7'));
  EXPECT_FALSE(unicode::IsWordChar(U'-'));
  EXPECT_TRUE(unicode::IsPunctuation(U'('));
  EXPECT_TRUE(unicode::IsSymbol(U'+'));
  EXPECT_TRUE(unicode::IsNumber(0x0663));
  EXPECT_TRUE(unicode::IsWhiteSpace(0x3000));
  EXPECT_TRUE(unicode::IsCJK(0x4F60));
  EXPECT_FALSE(unicode::IsCJK(U'a'));
}

TEST(RegexTest, GroupsReportUtf16PositionsAndFailedGroups) {
  // Group 2 is the whole optional "=value" and group 3 the value without the "=". The value ends
  // at a space, "/" or ">", so "icon" stops before " width".
  const Regex open("<([\\w]+)(=([^/> ]+))?");
  const std::u16string text = u"\U0001F600<Image=icon width=20/>";
  const RegexMatch m = open.Match(text);
  ASSERT_TRUE(m.success());
  EXPECT_EQ(m.index(), 2);  // after the two units of the emoji
  EXPECT_EQ(m.value(text, 1), u"Image");
  EXPECT_EQ(m.value(text, 3), u"icon");
  const RegexMatch bare = open.Match(u"<b>");
  EXPECT_TRUE(bare.group(1).success);
  // An optional group that took no part reports failure even though the match succeeded. Asking
  // for group 9 of a pattern with three groups gives the same answer instead of an error.
  EXPECT_FALSE(bare.group(2).success);
  EXPECT_FALSE(bare.group(9).success);
}

TEST(RegexTest, BackslashGAnchorsWhereTheSearchStarts) {
  // \G ties the match to the start offset, so the search cannot slide forward. From 0 it meets "<"
  // and fails; from 8 it takes the space and then "width=".
  const Regex param("\\G[ ]*([\\w]+)=");
  const std::u16string text = u"<Image=a width=20 height=30/>";
  EXPECT_FALSE(param.Match(text, 0).success());
  const RegexMatch at = param.Match(text, 8);
  ASSERT_TRUE(at.success());
  EXPECT_EQ(at.index(), 8);
  EXPECT_EQ(at.value(text, 1), u"width");
  EXPECT_FALSE(param.Match(text, 7).success());  // "a width=": the name must end at "="
  // A start beyond the end of the text is a failed match, not an error.
  EXPECT_FALSE(param.Match(text, 100).success());
}

TEST(RegexTest, LazyQuantifiersStopAtTheFirstChance) {
  const Regex openOrEnd("<([\\w]+)(=(.*?) )?|</([\\w]+)>");
  const std::u16string text = u"<Link=x >c</Link>";
  const RegexMatch m = openOrEnd.Match(text);
  EXPECT_EQ(m.value(text, 3), u"x");
  // Starting at 1 skips the opening "<", so the next candidate is the "<" of "</Link>". There the
  // first alternative fails on "/", and the second fills group 4.
  const RegexMatch end = openOrEnd.Match(text, 1);
  EXPECT_EQ(end.value(text, 4), u"Link");
}

TEST(RegexTest, ReplaceAndBadPatterns) {
  EXPECT_EQ(Regex("%([a-f0-9]{2})").Replace(u"a%2fb%3a", u"[$1]"), u"a[2f]b[3a]");
  // The pattern sees code points: the lone D800 is a surrogate and is removed, while the pair of
  // U+1F600 counts as one character and stays whole.
  EXPECT_EQ(Regex("\\p{Cs}").Replace(u"a\xD800"
                                     "b\U0001F600",
                                     u""),
            u"ab\U0001F600");
  // A malformed pattern is reported by the constructor, before any text is matched.
  EXPECT_THROW(Regex("(unclosed"), std::invalid_argument);
}

}  // namespace

// The tag parser and the formatter: tag tables, promotion of unhandled tags, and the bad inputs a
// player's text may hold (each parse ends, keeps what it found and stays bounded).
#include "ui/text/markup/tag_generator.h"

#include <gtest/gtest.h>

#include "engine/ui/text/unicode/utf16.h"
#include "ui/text/markup/custom_text_formatter.h"

namespace {

using qv::QuorvanUI::CustomTextFormatter;
using qv::QuorvanUI::TagGenerator;
using qv::QuorvanUI::TagInfo;

std::vector<TagInfo::Ptr> Parse(std::u16string_view text) {
  std::vector<TagInfo::Ptr> tags;
  TagGenerator().FetchTagsV2(text, tags);
  return tags;
}

// A formatter with the three inline tags as the rich text registers them.
CustomTextFormatter Formatter() {
  CustomTextFormatter f;
  f.AddTagFormatter(u"Link", [](TagInfo& t) { return t.content ? u"" : t.tagValue.value_or(u""); });
  f.AddTagFormatter(u"Image", [](TagInfo& t) {
    t.quad = true;
    const float size = t.height() == 0 ? 1 : t.height();
    return u"<quad size=" + qv::QuorvanUI::FormatNumber(size) + u" width=" +
           qv::QuorvanUI::FormatNumber((t.width() == 0 ? t.height() : t.width()) / size) + u"/>";
  });
  return f;
}

TEST(TagParseTest, TagsWithValuesParametersAndNesting) {
  const auto tags = Parse(u"ab<Link=x%20y>cd</Link>e<Image=icon width=20 height=\"3 0\" />");
  ASSERT_EQ(tags.size(), 2u);
  const TagInfo& link = *tags[0];
  EXPECT_EQ(link.tagName, u"Link");
  EXPECT_EQ(link.tagValue, u"x y");
  EXPECT_EQ(link.localStartCharIndex, 2);
  EXPECT_EQ(link.contentOffset, 12);
  EXPECT_EQ(link.length, 21);
  EXPECT_EQ(link.content, u"cd");
  EXPECT_FALSE(link.isEnd);
  const TagInfo& image = *tags[1];
  EXPECT_TRUE(image.isEnd);
  EXPECT_FALSE(image.content.has_value());
  EXPECT_EQ(image.TryGet(u"width"), u"20");
  EXPECT_EQ(image.TryGet(u"height"), u"3 0");
  EXPECT_EQ(image.width(), 20);
  EXPECT_EQ(image.height(), 0);  // not a number: 0, logged

  const auto nested = Parse(u"ab<Link=x >c<Image=y/>d</Link>");
  ASSERT_EQ(nested.size(), 1u);
  ASSERT_EQ(nested[0]->subTags.size(), 1u);
  const TagInfo& inner = *nested[0]->subTags[0];
  EXPECT_EQ(inner.localStartCharIndex, 1);  // in the link's content "c<Image=y/>d"
  EXPECT_EQ(inner.globalCharIndex(), 12);
  EXPECT_EQ(inner.parent(), nested[0].get());
  EXPECT_EQ(nested[0]->content, u"c<Image=y/>d");
}

TEST(TagParseTest, FormattingTable) {
  struct Case {
    std::u16string in, out;
  };
  const std::vector<Case> cases = {
      {u"ab<Link=x>cd</Link>ef", u"abcdef"},
      {u"a<Image=icon width=20 height=30/>b", u"a<quad size=30 width=0.6666667/>b"},
      {u"<b>bold <Image=i/></b>", u"<b>bold <quad size=1 width=0/></b>"},
      {u"ab<Link=x >c<Image=y/>d</Link>", u"abc<quad size=1 width=0/>d"},
      {u"p<Link=u>q", u"pu<Link=u>q"},
      {u"<Link=u/>", u"u"},
      {u"", u""},
      {u"plain text", u"plain text"},
      {u"<color=red>x</color>", u"<color=red>x</color>"},
  };
  for (const Case& c : cases) {
    CustomTextFormatter f = Formatter();
    std::vector<TagInfo::Ptr> tags;
    EXPECT_EQ(f.Format(c.in, &tags), c.out) << engine::utf16::ToUtf8(c.in);
  }
  // A handled tag nested in an unhandled one is promoted in the whole text's coordinates.
  CustomTextFormatter f = Formatter();
  std::vector<TagInfo::Ptr> tags;
  EXPECT_EQ(f.Format(u"x<b>y<Link=u >z</Link></b>", &tags), u"x<b>yz</b>");
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0]->tagName, u"Link");
  EXPECT_EQ(tags[0]->localStartCharIndex, 5);
  EXPECT_EQ(tags[0]->formatedPositionIndex, 5);
  EXPECT_EQ(tags[0]->formatedContent, u"z");
}

TEST(TagParseTest, BadMarkupEndsTheParseAndKeepsWhatWasFound) {
  struct Case {
    std::u16string in;
    size_t tags;
  };
  const std::vector<Case> cases = {
      {u"<Image=a width=10", 1},                        // the value runs to the end: no close
      {u"<Image=a width=10/><Image=b", 2},              // the second has no close
      {u"<a>x</b>", 1},                                 // mismatched end
      {u"<a>x", 1},                                     // no end
      {u"</a>x>", 0},                                   // an end without an opening
      {u"<Image=a w=1 w=2/>", 0},                       // duplicate parameter
      {u"<Image=a t=\"unclosed />", 1},                 // the open quote swallows the value
      {u"x<Link=%ZZ%4>y</Link>", 1},                    // bad escapes stay as written
      {u"<\U0001D400b=v>\U0001F600</\U0001D400b>", 1},  // a surrogate pair in a name and content
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.in).size(), c.tags) << engine::utf16::ToUtf8(c.in);
  EXPECT_EQ(*Parse(u"x<Link=%ZZ%4>y</Link>")[0]->tagValue, u"%ZZ%4");
  EXPECT_EQ(*Parse(u"<Link=%E2%98%85+a/>")[0]->tagValue, u"\u2605 a");
}

TEST(TagParseTest, ThousandsOfTagsAndDeepNestingAreCapped) {
  std::u16string many;
  for (int i = 0; i < 5000; ++i) many += u"<Image=a/>";
  EXPECT_EQ(Parse(many).size(), static_cast<size_t>(TagGenerator::kMaxTags));
  // The rest stays text.
  CustomTextFormatter f = Formatter();
  const std::u16string out = f.Format(many, nullptr);
  EXPECT_EQ(out.substr(out.size() - 10), u"<Image=a/>");

  std::u16string deep;
  for (int i = 0; i < 10000; ++i) deep += u"<a>";
  const auto tags = Parse(deep);
  ASSERT_EQ(tags.size(), 1u);
  int depth = 1;
  for (const TagInfo* t = tags[0].get(); !t->subTags.empty(); t = t->subTags[0].get()) ++depth;
  EXPECT_EQ(depth, TagGenerator::kMaxDepth);
}

}  // namespace

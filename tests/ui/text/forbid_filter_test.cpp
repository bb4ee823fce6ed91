// The forbidden-word filter: the documented cases, bad input, and agreement with a plain
// reference trie walk on random word lists and texts.
#include "ui/text/forbid_filter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

#include "engine/ui/text/unicode/utf16.h"

namespace {

using qv::ForbidFilter;

// Checks the forbidden-word filter with fixed cases and then against Reference, a slow trie walk
// that is easy to follow. Filter builds a filter from a word list, adding the filler characters
// first, by default the full stop and the space. A filler listed twice would throw, so the filler
// string must not repeat a character. The random test gives the same words and fillers to both
// sides and compares their check, get and replace results for the same text and start index.
ForbidFilter Filter(std::initializer_list<std::u16string> words, std::u16string fillers = u". ") {
  ForbidFilter f;
  for (char16_t c : fillers) f.AddEmptyWord(c);
  for (const auto& w : words) f.AddWord(w);
  return f;
}

// The filter as a plain trie of maps, walked exactly as the filter's contract reads.
class Reference {
 public:
  Reference(const std::vector<std::u16string>& words, std::u16string fillers) : fillers_(std::move(fillers)) {
    for (const auto& word : words) {
      std::u16string key;
      // Spaces at both ends go even when the space is no filler, so "  a  " is stored as "a".
      // Inner spaces stay unless they are fillers.
      size_t b = 0, e = word.size();
      while (b < e && word[b] == u' ') ++b;
      while (e > b && word[e - 1] == u' ') --e;
      for (size_t i = b; i < e; ++i)
        if (!IsFiller(word[i])) key += word[i];
      // A word made only of spaces and fillers leaves no key. It is skipped, since it would
      // otherwise mark the root itself as a word.
      if (key.empty()) continue;
      Node* node = &root_;
      for (char16_t c : key) {
        auto& child = node->next[c];
        if (!child) child = std::make_unique<Node>();
        node = child.get();
      }
      // The word is stored as given, and a non-empty value marks the end of a key. Of two words
      // with the same key, the later one wins.
      node->word = word;
    }
  }
  bool Check(std::u16string_view t, size_t index) const {
    // Each position from index on is tried as a start. An index at or past the end skips the loop
    // and gives false.
    for (size_t s = index; s < t.size(); ++s) {
      const Node* n = Find(&root_, t[s]);
      if (n == nullptr) continue;
      if (Ends(n)) return true;
      for (size_t i = s + 1; i < t.size(); ++i) {
        // Fillers are skipped only after the first character, so "b.a d" matches "bad" but no
        // match begins on a filler.
        if (IsFiller(t[i])) continue;
        n = Find(n, t[i]);
        if (n == nullptr) break;
        if (Ends(n)) return true;
      }
    }
    return false;
  }
  std::u16string Get(std::u16string_view t, size_t index) const {
    // A leaf ends the search at once, but a word that is also the start of a longer one is only
    // remembered while the search goes on, even from later starts. With "ab" and "abc", the text
    // "abx" gives "ab", while "ab abc" gives "abc".
    std::u16string answer;
    for (size_t s = index; s < t.size(); ++s) {
      const Node* n = Find(&root_, t[s]);
      if (n == nullptr) continue;
      if (n->next.empty()) return std::u16string(t.substr(s, 1));
      if (!n->word.empty()) answer = t.substr(s, 1);
      // Here len counts the skipped fillers too, so the answer is the text's own spelling: "b.a d"
      // has length 5.
      for (size_t len = 2; s + len - 1 < t.size(); ++len) {
        const char16_t c = t[s + len - 1];
        if (IsFiller(c)) continue;
        n = Find(n, c);
        if (n == nullptr) break;
        if (n->next.empty()) return std::u16string(t.substr(s, len));
        if (!n->word.empty()) answer = t.substr(s, len);
      }
    }
    return answer;
  }
  // The passes as written; callers only use replacements that hold no forbidden word.
  std::u16string Replace(std::u16string t, const std::u16string& mask, bool every) const {
    // Each pass replaces one spelling everywhere and then searches again from the start. A text
    // with both "bad" and "b.a.d" takes two passes.
    for (;;) {
      const std::u16string w = Get(t, 0);
      if (w.empty()) return t;
      std::u16string r;
      // The mask goes in once per hit, or once per UTF-16 unit of the hit, fillers included:
      // "b.a.d" gets five.
      for (size_t i = 0; i < (every ? w.size() : 1); ++i) r += mask;
      std::u16string out;
      size_t from = 0;
      for (size_t at = t.find(w); at != std::u16string::npos; at = t.find(w, from)) {
        out += t.substr(from, at - from) + r;
        // Moving past the hit keeps matches from overlapping, and the masks just written are not
        // searched again in this pass.
        from = at + w.size();
      }
      t = out + t.substr(from);
    }
  }

 private:
  // Below the root, a leaf holds a word. An inner node holds one only if that word starts a longer
  // one.
  struct Node {
    std::map<char16_t, std::unique_ptr<Node>> next;
    std::u16string word;
  };
  bool IsFiller(char16_t c) const { return fillers_.find(c) != std::u16string::npos; }
  static const Node* Find(const Node* n, char16_t c) {
    const auto it = n->next.find(c);
    return it == n->next.end() ? nullptr : it->second.get();
  }
  static bool Ends(const Node* n) { return n->next.empty() || !n->word.empty(); }
  Node root_;
  std::u16string fillers_;
};

TEST(ForbidFilterTest, DocumentedCases) {
  const ForbidFilter bad = Filter({u"bad"});
  EXPECT_TRUE(bad.CheckForbidWord16(u"b.a d", 0));
  EXPECT_EQ(bad.GetForbidWord16(u"xb.a dy", 0, u""), u"b.a d");
  EXPECT_FALSE(bad.CheckForbidWord16(u"", 0));
  EXPECT_EQ(bad.ReplaceForbidWord16(u"", u"*", true), u"");
  EXPECT_EQ(bad.ReplaceForbidWord16(u"bad bad", u"**", false), u"** **");
  // Three characters times a mask of two gives six stars for each hit.
  EXPECT_EQ(bad.ReplaceForbidWord16(u"bad bad", u"**", true), u"****** ******");
  // From an index past the word: nothing.
  EXPECT_FALSE(bad.CheckForbidWord16(u"bad", 1));

  const ForbidFilter prefix = Filter({u"ab", u"abc"});
  EXPECT_EQ(prefix.GetForbidWord16(u"abx", 0, u""), u"ab");
  EXPECT_EQ(prefix.GetForbidWord16(u"abc", 0, u""), u"abc");

  const ForbidFilter spaced = Filter({u"  a  "}, u"");
  EXPECT_EQ(spaced.ReplaceForbidWord16(u"cat", u"*", true), u"c*t");
}

TEST(ForbidFilterTest, ReplacementsThatRecreateAWordEnd) {
  // The mask is the word itself, or holds it: one pass, and the result keeps what the mask brought.
  const ForbidFilter f = Filter({u"bad", u"evil"});
  EXPECT_EQ(f.ReplaceForbidWord16(u"bad evil", u"bad", false), u"bad bad");
  EXPECT_EQ(f.ReplaceForbidWord16(u"a bad day", u"xbadx", false), u"a xbadx day");
  EXPECT_EQ(f.ReplaceForbidWord16(u"evil bad", u"<evil>", true), u"<evil><evil><evil><evil> <evil><evil><evil>");
  // A mask made of another forbidden word: that word is then masked by itself and settles.
  EXPECT_EQ(f.ReplaceForbidWord16(u"bad", u"evil", false), u"evil");
}

TEST(ForbidFilterTest, ScriptTablesAndBadInput) {
  ForbidFilter f;
  EXPECT_THROW(f.Init(engine::LuaTable()), std::invalid_argument);
  EXPECT_THROW(f.InitEmptyWord(engine::LuaTable()), std::invalid_argument);
  f.AddEmptyWord(u'.');
  // Adding the same filler twice is an error, not a silent repeat.
  EXPECT_THROW(f.AddEmptyWord(u'.'), std::invalid_argument);
  EXPECT_THROW(f.CheckForbidWord("x", -1), std::invalid_argument);
  f.AddWord(u"bad");
  EXPECT_TRUE(f.IsEmptyWord("."));
  EXPECT_FALSE(f.IsEmptyWord(""));
  EXPECT_TRUE(f.CheckForbidWord("so b.ad", 0));
  EXPECT_EQ(f.GetForbidWord("\xC3\xA9 bad", 0, ""), "bad");  // indices are UTF-16 units
  // The mask is three bytes but one character, and it is repeated for each of the three letters.
  EXPECT_EQ(f.ReplaceForbidWord("bad", "\xE2\x98\x85", true), "\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85");
  // Reset drops the words but keeps the fillers.
  f.Reset();
  EXPECT_FALSE(f.CheckForbidWord("bad", 0));
  EXPECT_TRUE(f.IsEmptyWord("."));
}

TEST(ForbidFilterTest, AMegabyteTextWithManyHitsIsReplacedInFewPasses) {
  const ForbidFilter f = Filter({u"bad", u"evil", u"ugly"});
  std::u16string text;
  while (text.size() < (1u << 20)) text += u"so bad and evil, u.g.l.y or fine ";
  // The text holds only three spellings, "bad", "evil" and "u.g.l.y", so replacing spelling by
  // spelling takes three passes, however many hits there are.
  const std::u16string out = f.ReplaceForbidWord16(text, u"*", false);
  EXPECT_FALSE(f.CheckForbidWord16(out, 0));
  EXPECT_EQ(out.substr(0, 24), u"so * and *, * or fine so");
}

TEST(ForbidFilterTest, AgreesWithTheReferenceOnRandomWordsAndTexts) {
  // The fixed seed gives the same words and texts on every run, so a failing round can be
  // repeated.
  std::mt19937 rng(25);
  const std::u16string alphabet = u"abcd. ";
  auto randomText = [&](size_t maxLength) {
    std::u16string s;
    const size_t n = rng() % (maxLength + 1);
    for (size_t i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
    return s;
  };
  for (int round = 0; round < 300; ++round) {
    std::vector<std::u16string> words;
    const int count = 1 + static_cast<int>(rng() % 8);
    // Words have 0 to 4 characters from a small alphabet, so empty words, filler-only words and
    // duplicates can turn up as well.
    for (int i = 0; i < count; ++i) words.push_back(randomText(4));
    // In every third round the full stop and the space are ordinary characters.
    const std::u16string fillers = round % 3 == 0 ? u"" : u". ";
    ForbidFilter f;
    for (char16_t c : fillers) f.AddEmptyWord(c);
    for (const auto& w : words) f.AddWord(w);
    const Reference ref(words, fillers);
    for (int t = 0; t < 20; ++t) {
      const std::u16string text = randomText(24);
      // The index runs up to one past the text's length, which covers starts at and beyond the
      // end.
      const size_t index = rng() % (text.size() + 2);
      ASSERT_EQ(f.CheckForbidWord16(text, index), ref.Check(text, index)) << round;
      ASSERT_EQ(f.GetForbidWord16(text, index, u""), ref.Get(text, index)) << round;
      // Masks without forbidden words, so that the plain passes end.
      for (const std::u16string& mask : {std::u16string(u"#"), std::u16string(u"")}) {
        // The empty mask can join the text around a hit into a new word, but each pass shortens
        // the text, so the passes still end.
        ASSERT_EQ(f.ReplaceForbidWord16(text, mask, t % 2 == 0), ref.Replace(text, mask, t % 2 == 0)) << round;
      }
    }
  }
}

}  // namespace

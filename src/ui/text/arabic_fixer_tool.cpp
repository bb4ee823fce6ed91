/*
 * Turns text in logical order into shaped text in visual order, in two passes over the string.
 * FixLineAdvance first converts each character through ArabicTable, picks a contextual form from
 * its neighbours and merges lam with a following alef. It then walks the result from the end,
 * which reverses right-to-left characters, while runs of other characters and tags in angle
 * brackets keep their reading order. With showTashkeel set, the marks are taken out before the
 * first pass, so that letters see each other as neighbours, and put back before the second. Both
 * flags are static state read during the call.
 */
#include "ui/text/arabic_fixer_tool.h"

#include <algorithm>

#include "engine/ui/text/unicode/unicode_category.h"
#include "services/logging/qv_debug.h"
#include "ui/text/arabic_table.h"

namespace qv {

bool ArabicFixerTool::showTashkeel = false;
bool ArabicFixerTool::useHinduNumbers = false;

namespace {

using engine::unicode::IsLower;
using engine::unicode::IsNumber;
using engine::unicode::IsPunctuation;
using engine::unicode::IsSymbol;
using engine::unicode::IsUpper;

// Stands in the output for an alef already drawn as part of a lam-alef ligature, and is dropped in
// the second pass. 0xFFFF is a Unicode noncharacter, so it does not clash with a letter.
constexpr char16_t kPlaceholder = 0xFFFF;
constexpr char16_t kHamza = 0xFE80, kLam = 0xFEDD;
constexpr char16_t kFatha = 0x064E, kDamma = 0x064F, kKasra = 0x0650, kShadda = 0x0651;

// Letters that never join the following letter (isolated forms).
bool IsJ(char16_t c) {
  switch (c) {
    case 0xFB8A:
    case 0xFE80:
    case 0xFE81:
    case 0xFE83:
    case 0xFE85:
    case 0xFE87:
    case 0xFE8D:
    case 0xFEA9:
    case 0xFEAB:
    case 0xFEAD:
    case 0xFEAF:
    case 0xFEED:
      return true;
    default:
      return false;
  }
}

// The second range holds the combined shadda forms that ShaddaWith returns, so text that already
// contains them is handled too.
bool IsTashkeel(char16_t c) { return (c >= 0x064B && c <= 0x0653) || (c >= 0xFC60 && c <= 0xFC62); }

// The combination of a shadda with a fatha, damma or kasra, or 0.
char16_t ShaddaWith(char16_t vowel) {
  switch (vowel) {
    case kFatha:
      return 0xFC60;
    case kDamma:
      return 0xFC61;
    case kKasra:
      return 0xFC62;
    default:
      return 0;
  }
}

// The lam-alef base of lam followed by `alef` (two below the ligature's isolated form), or 0.
char16_t LamAlefBase(char16_t alef) {
  switch (alef) {
    case 0xFE87:
      return 0xFEF7;
    case 0xFE8D:
      return 0xFEF9;
    case 0xFE83:
      return 0xFEF5;
    case 0xFE81:
      return 0xFEF3;
    default:
      return 0;
  }
}

}  // namespace

// The presentation forms from 0xFB50 and 0xFE70 up have to count as well, because the second pass
// asks about letters that are already shaped.
bool ArabicFixerTool::IsRTL(char16_t c) {
  return (c >= 0x0590 && c <= 0x05FF) || (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
         (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool ArabicFixerTool::IsArabicChar(char16_t c) { return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F); }

// True means the character keeps its converted code. Outside 0xFE70 to 0xFEFF only the six letters
// listed at the end get contextual forms; adding an offset to other characters would turn them
// into unrelated ones.
bool ArabicFixerTool::IsIgnoredCharacter(char16_t c) {
  if (IsPunctuation(c) || IsNumber(c) || IsLower(c) || IsUpper(c) || IsSymbol(c)) return true;
  if (c == u'<' || c == u'>' || c == 0x061B) return true;
  if (c >= 0xFE70 && c <= 0xFEFF) return false;
  return c != 0xFB56 && c != 0xFB7A && c != 0xFB8A && c != 0xFB8E && c != 0xFB92 && c != 0xFBFC;
}

// Needs a neighbour on both sides, a previous letter that joins onwards, and a letter that itself
// joins the next one.
bool ArabicFixerTool::IsMiddleLetter(std::u16string_view s, size_t i) {
  if (i == 0 || i + 1 >= s.size() || IsJ(s[i])) return false;
  const char16_t prev = s[i - 1], next = s[i + 1];
  if (IsJ(prev) || IsPunctuation(prev) || prev == u' ' || prev == u'<' || prev == u'>' || prev == u'*') return false;
  return next != u' ' && next != u'\r' && next != kHamza && !IsNumber(next) && !IsSymbol(next) && !IsPunctuation(next);
}

// Does not look at the next character, so it also accepts letters in the middle of a word; the
// caller must ask IsMiddleLetter first. A letter that never joins onwards can still finish, such
// as an alef after a beh.
bool ArabicFixerTool::IsFinishingLetter(std::u16string_view s, size_t i) {
  if (i == 0) return false;
  const char16_t prev = s[i - 1];
  if (IsJ(prev) || prev == u' ' || prev == u'<' || prev == u'>' || IsPunctuation(prev)) return false;
  return s[i] != kHamza && s[i] != u' ';
}

bool ArabicFixerTool::IsLeadingLetter(std::u16string_view s, size_t i) {
  if (i > 0) {
    const char16_t prev = s[i - 1];
    // The start of the text counts as a break too, which is why index 0 skips this test.
    const bool afterBreak = IsJ(prev) || prev == u' ' || prev == u'*' || prev == u'A' || prev == u'<' || prev == u'>' ||
                            IsPunctuation(prev);
    if (!afterBreak) return false;
  }
  if (IsJ(s[i]) || s[i] == u' ' || i + 1 >= s.size()) return false;
  const char16_t next = s[i + 1];
  return next != u' ' && !IsPunctuation(next) && !IsNumber(next) && !IsSymbol(next) && !IsLower(next) &&
         !IsUpper(next) && next != kHamza;
}

// Marks characters that go straight to the result instead of into a left-to-right run. Brackets
// are mirrored through the reference when swap is set, because reversing the text exchanges their
// opening and closing sides.
bool ArabicFixerTool::IsSpecilSign(char16_t& c, bool swap) {
  switch (c) {
    case u'(':
      if (swap) c = u')';
      return true;
    case u')':
      if (swap) c = u'(';
      return true;
    case u'[':
      if (swap) c = u']';
      return true;
    case u']':
      if (swap) c = u'[';
      return true;
    case u'\n':
    case u':':
      return true;
    default:
      return false;
  }
}

bool ArabicFixerTool::IsOrderChar(char16_t c) {
  return IsNumber(c) || IsLower(c) || IsUpper(c) || IsSymbol(c) || IsPunctuation(c);
}

void ArabicFixerTool::RemoveOrdersToResultList(std::vector<char16_t>& orderList, std::u16string& result) {
  // The characters were gathered from the end of the text, so appending them backwards restores
  // their order: "12" is collected as 2, 1 and comes out as "12".
  result.append(orderList.rbegin(), orderList.rend());
  orderList.clear();
}

// Positions count units of the original text, marks included. A shadda and a vowel, in either
// order, become one record that keeps the place of the first: a beh with shadda and fatha gives
// 0xFC60 at position 1.
std::u16string ArabicFixerTool::RemoveTashkeel(std::u16string_view text, std::vector<TashkeelLocation>& out) {
  std::u16string letters;
  letters.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (!IsTashkeel(c)) {
      letters += c;
      continue;
    }
    if (!out.empty()) {
      TashkeelLocation& last = out.back();
      if (last.tashkeel == kShadda && ShaddaWith(c) != 0) {
        last.tashkeel = ShaddaWith(c);
        continue;
      }
      if (c == kShadda && ShaddaWith(last.tashkeel) != 0) {
        last.tashkeel = ShaddaWith(last.tashkeel);
        continue;
      }
    }
    out.push_back({c, static_cast<int>(i)});
  }
  return letters;
}

std::u16string ArabicFixerTool::ReturnTashkeel(std::u16string_view letters,
                                               const std::vector<TashkeelLocation>& tashkeel) {
  std::u16string out;
  out.reserve(letters.size() + tashkeel.size());
  size_t next = 0;
  // A record goes in as soon as the output reaches its place. "At or before" rather than
  // "exactly at": a combined shadda stands for two removed units, so later places come early;
  // and marks with no letter before them (a text of marks only) are not lost.
  auto putBack = [&] {
    while (next < tashkeel.size() && static_cast<size_t>(tashkeel[next].position) <= out.size())
      out += tashkeel[next++].tashkeel;
  };
  // Puts marks recorded at position 0 ahead of the first letter.
  putBack();
  for (const char16_t c : letters) {
    out += c;
    putBack();
  }
  // Records whose place lies beyond the end of the finished output are appended here, so none is
  // dropped.
  for (; next < tashkeel.size(); ++next) out += tashkeel[next].tashkeel;
  return out;
}

std::u16string ArabicFixerTool::FixLineAdvance(std::u16string_view text) {
  std::vector<TashkeelLocation> tashkeel;
  const std::u16string letters = showTashkeel ? RemoveTashkeel(text, tashkeel) : std::u16string(text);

  // Contextual forms first: read on the converted source, written to the output copy.
  const ArabicTable& table = ArabicTable::ArabicMapper();
  std::u16string source(letters.size(), u'\0');
  for (size_t i = 0; i < letters.size(); ++i) source[i] = static_cast<char16_t>(table.Convert(letters[i]));
  std::u16string output = source;
  for (size_t i = 0; i < source.size(); ++i) {
    bool skipNext = false;
    if (source[i] == kLam && i + 1 < source.size()) {
      if (const char16_t base = LamAlefBase(source[i + 1]); base != 0) {
        // Only output gets the placeholder. The alef stays in source, where it is a letter that
        // does not join onwards, so the letter after the ligature correctly starts a new group.
        source[i] = base;
        // Filling the slot instead of removing it keeps output as long as letters, which the
        // positions used by ReturnTashkeel rely on.
        output[i + 1] = kPlaceholder;
        skipNext = true;
      }
    }
    if (!IsIgnoredCharacter(source[i])) {
      // The offsets follow the Unicode order isolated, final, initial, medial. Three behs, each
      // 0xFE8F in source, become 0xFE91, 0xFE92 and 0xFE90.
      if (IsMiddleLetter(source, i)) {
        output[i] = static_cast<char16_t>(source[i] + 3);
      } else if (IsFinishingLetter(source, i)) {
        output[i] = static_cast<char16_t>(source[i] + 1);
      } else if (IsLeadingLetter(source, i)) {
        output[i] = static_cast<char16_t>(source[i] + 2);
      } else {
        output[i] = source[i];
      }
    }
    if (useHinduNumbers && source[i] >= u'0' && source[i] <= u'9') {
      output[i] = static_cast<char16_t>(0x0660 + (source[i] - u'0'));
    }
    if (skipNext) ++i;
  }
  if (showTashkeel) output = ReturnTashkeel(output, tashkeel);

  // Then the visual order, read from the last character to the first.
  const size_t n = output.size();
  // Nearest "<" and ">" at or before each index (npos for none), so that tag scans never rescan.
  std::vector<size_t> lastOpen(n), lastClose(n);
  for (size_t i = 0; i < n; ++i) {
    lastOpen[i] = output[i] == u'<' ? i : (i > 0 ? lastOpen[i - 1] : std::u16string::npos);
    lastClose[i] = output[i] == u'>' ? i : (i > 0 ? lastClose[i - 1] : std::u16string::npos);
  }
  std::u16string result;
  result.reserve(n);
  std::vector<char16_t> orderList;
  // The entries are views into output, which must not change from here on.
  std::vector<std::u16string_view> lableGroup;  // collected tags, each in text order
  for (size_t k = n; k-- > 0;) {
    char16_t c = output[k];
    if (c == u'>') {
      if (lableGroup.empty()) {
        // A tag and the one before it: the closing tag waits for its opening tag's place.
        size_t at = k;
        // For "<b>x</b>" this collects "</b>", then "<b>". The last one collected is written at
        // once, x follows, and "</b>" is written when the walk reaches "<b>", so the pair still
        // encloses its text.
        while (lableGroup.size() < 2 && at != std::u16string::npos) {
          const size_t close = lastClose[at];
          if (close == std::u16string::npos) break;
          const size_t open = lastOpen[close];
          if (open == std::u16string::npos) break;  // a ">" with no "<" before it
          lableGroup.push_back(std::u16string_view(output).substr(open, close - open + 1));
          // Only the tag at k is skipped; the text between the two tags still has to be visited.
          if (lableGroup.size() == 1) k = open;
          at = open == 0 ? std::u16string::npos : open - 1;
        }
        if (lableGroup.size() == 2) QVDebug::Log("lableGroup: 2");
      } else {
        k = lastOpen[k] == std::u16string::npos ? 0 : lastOpen[k];
      }
      // The pending run stood after this tag in the text, so it must be written before the tag.
      RemoveOrdersToResultList(orderList, result);
      if (!lableGroup.empty()) {
        result += lableGroup.back();
        lableGroup.pop_back();
      }
      continue;
    }
    // Works on the copy c, so output keeps the original bracket.
    const bool special = IsSpecilSign(c, true);
    if (special || IsRTL(c)) {
      // Text made of the letters X, Y and then "12" comes out as "12", Y, X: the run is flushed
      // when Y is met, then the letters follow one by one. A line break takes the same path, so
      // lines come out last first.
      RemoveOrdersToResultList(orderList, result);
      result += c;
      continue;
    }
    // Spaces are collected too, so several Latin words in a row keep their order.
    if (c != kPlaceholder) orderList.push_back(c);
  }
  // Writes the run that stands at the very start of the text, which no later character flushes.
  RemoveOrdersToResultList(orderList, result);
  return result;
}

}  // namespace qv

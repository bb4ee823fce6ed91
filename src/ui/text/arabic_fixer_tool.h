// Turns a logical Arabic (or Hebrew) line into the visual one the engine's left-to-right text
// draws: letters become their contextual presentation forms (isolated, initial, medial, final,
// lam-alef ligatures), right-to-left runs are reversed while left-to-right runs (Latin, digits,
// spaces and other punctuation between them) keep their order, brackets are mirrored, and
// rich-text tags stay in opening-closing order. Texts are UTF-16. The two flags are process-wide
// settings of the next call; everything else a call needs is its own, and a call costs time
// linear in the text. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// A diacritic taken out of a text, and where it stood.
struct TashkeelLocation {
  char16_t tashkeel = 0;
  int position = 0;
};

class ArabicFixerTool {
 public:
  // Diacritics are taken out before shaping and put back after it (else they take part in it).
  static bool showTashkeel;
  // Digits become Arabic-Indic digits.
  static bool useHinduNumbers;

  // The visual form of a logical text.
  static std::u16string FixLineAdvance(std::u16string_view text);

  // The text without its diacritics, which go to `out` (a shadda and a following or preceding
  // fatha, damma or kasra make one combined record).
  static std::u16string RemoveTashkeel(std::u16string_view text, std::vector<TashkeelLocation>& out);
  // `letters` with the removed diacritics put back where they stood.
  static std::u16string ReturnTashkeel(std::u16string_view letters, const std::vector<TashkeelLocation>& tashkeel);

  static bool IsRTL(char16_t c);
  static bool IsArabicChar(char16_t c);
  // Characters never given a positional form.
  static bool IsIgnoredCharacter(char16_t c);
  // Positional tests on the converted letters `s` at `i`.
  static bool IsLeadingLetter(std::u16string_view s, size_t i);
  static bool IsMiddleLetter(std::u16string_view s, size_t i);
  static bool IsFinishingLetter(std::u16string_view s, size_t i);
  // Line feed, brackets and ":"; with `swap` a bracket becomes its mirror.
  static bool IsSpecilSign(char16_t& c, bool swap);
  // Numbers, Latin letters, symbols and punctuation.
  static bool IsOrderChar(char16_t c);
  // Appends the pending left-to-right run to `result` in its logical order and empties it.
  static void RemoveOrdersToResultList(std::vector<char16_t>& orderList, std::u16string& result);
};

}  // namespace qv

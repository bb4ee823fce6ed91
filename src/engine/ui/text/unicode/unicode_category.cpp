/*
 * Sorts code points into general categories with ICU's character data and answers character tests
 * from them. GetCategory translates ICU's type, and the predicates compare the result with single
 * values or ranges of values; IsWhiteSpace adds some controls, and IsCJK goes by code point ranges
 * alone. There is no state. Callers pass whole code points, since half of a surrogate pair has
 * only the category Surrogate.
 */
#include "engine/ui/text/unicode/unicode_category.h"

#include <unicode/uchar.h>

namespace engine::unicode {

// Maps by name, so the numbering of the two enums may differ. Unassigned code points reach the
// default.
UnicodeCategory GetCategory(char32_t c) {
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_UPPERCASE_LETTER:
      return UnicodeCategory::UppercaseLetter;
    case U_LOWERCASE_LETTER:
      return UnicodeCategory::LowercaseLetter;
    case U_TITLECASE_LETTER:
      return UnicodeCategory::TitlecaseLetter;
    case U_MODIFIER_LETTER:
      return UnicodeCategory::ModifierLetter;
    case U_OTHER_LETTER:
      return UnicodeCategory::OtherLetter;
    case U_NON_SPACING_MARK:
      return UnicodeCategory::NonSpacingMark;
    case U_COMBINING_SPACING_MARK:
      return UnicodeCategory::SpacingCombiningMark;
    case U_ENCLOSING_MARK:
      return UnicodeCategory::EnclosingMark;
    case U_DECIMAL_DIGIT_NUMBER:
      return UnicodeCategory::DecimalDigitNumber;
    case U_LETTER_NUMBER:
      return UnicodeCategory::LetterNumber;
    case U_OTHER_NUMBER:
      return UnicodeCategory::OtherNumber;
    case U_SPACE_SEPARATOR:
      return UnicodeCategory::SpaceSeparator;
    case U_LINE_SEPARATOR:
      return UnicodeCategory::LineSeparator;
    case U_PARAGRAPH_SEPARATOR:
      return UnicodeCategory::ParagraphSeparator;
    case U_CONTROL_CHAR:
      return UnicodeCategory::Control;
    case U_FORMAT_CHAR:
      return UnicodeCategory::Format;
    case U_SURROGATE:
      return UnicodeCategory::Surrogate;
    case U_PRIVATE_USE_CHAR:
      return UnicodeCategory::PrivateUse;
    case U_CONNECTOR_PUNCTUATION:
      return UnicodeCategory::ConnectorPunctuation;
    case U_DASH_PUNCTUATION:
      return UnicodeCategory::DashPunctuation;
    case U_START_PUNCTUATION:
      return UnicodeCategory::OpenPunctuation;
    case U_END_PUNCTUATION:
      return UnicodeCategory::ClosePunctuation;
    case U_INITIAL_PUNCTUATION:
      return UnicodeCategory::InitialQuotePunctuation;
    case U_FINAL_PUNCTUATION:
      return UnicodeCategory::FinalQuotePunctuation;
    case U_OTHER_PUNCTUATION:
      return UnicodeCategory::OtherPunctuation;
    case U_MATH_SYMBOL:
      return UnicodeCategory::MathSymbol;
    case U_CURRENCY_SYMBOL:
      return UnicodeCategory::CurrencySymbol;
    case U_MODIFIER_SYMBOL:
      return UnicodeCategory::ModifierSymbol;
    case U_OTHER_SYMBOL:
      return UnicodeCategory::OtherSymbol;
    default:
      return UnicodeCategory::OtherNotAssigned;
  }
}

namespace {

// Inclusive at both ends. It relies on the order in which UnicodeCategory declares its values: the
// categories of a group must stay next to one another, or the predicates built on it change
// meaning.
bool In(char32_t c, UnicodeCategory first, UnicodeCategory last) {
  const UnicodeCategory k = GetCategory(c);
  return k >= first && k <= last;
}

}  // namespace

bool IsLetter(char32_t c) { return In(c, UnicodeCategory::UppercaseLetter, UnicodeCategory::OtherLetter); }
// Titlecase letters such as U+01C5 are letters but neither upper nor lower case.
bool IsUpper(char32_t c) { return GetCategory(c) == UnicodeCategory::UppercaseLetter; }
bool IsLower(char32_t c) { return GetCategory(c) == UnicodeCategory::LowercaseLetter; }
// Decimal digits of any script count, such as U+0665; U+00BD (one half) is a number but no digit.
bool IsDigit(char32_t c) { return GetCategory(c) == UnicodeCategory::DecimalDigitNumber; }
bool IsNumber(char32_t c) { return In(c, UnicodeCategory::DecimalDigitNumber, UnicodeCategory::OtherNumber); }
// Letter numbers such as U+2167 fail both tests.
bool IsLetterOrDigit(char32_t c) { return IsLetter(c) || IsDigit(c); }
// The underscore counts here, as a connector; "$" and "+" are symbols instead.
bool IsPunctuation(char32_t c) {
  return In(c, UnicodeCategory::ConnectorPunctuation, UnicodeCategory::OtherPunctuation);
}
bool IsSymbol(char32_t c) { return In(c, UnicodeCategory::MathSymbol, UnicodeCategory::OtherSymbol); }
bool IsMark(char32_t c) { return In(c, UnicodeCategory::NonSpacingMark, UnicodeCategory::EnclosingMark); }
bool IsControl(char32_t c) { return GetCategory(c) == UnicodeCategory::Control; }

bool IsWhiteSpace(char32_t c) {
  // Tab to carriage return and U+0085 are controls by category, so the range below would miss
  // them. U+00A0 passes there as a space separator, while U+200B is a format character and does
  // not.
  if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
  return In(c, UnicodeCategory::SpaceSeparator, UnicodeCategory::ParagraphSeparator);
}

// One category lookup serves all the tests. "_" passes as connector punctuation and "-" does not;
// spacing and enclosing marks are left out.
bool IsWordChar(char32_t c) {
  const UnicodeCategory k = GetCategory(c);
  return (k >= UnicodeCategory::UppercaseLetter && k <= UnicodeCategory::OtherLetter) ||
         k == UnicodeCategory::NonSpacingMark || k == UnicodeCategory::DecimalDigitNumber ||
         k == UnicodeCategory::ConnectorPunctuation;
}

// Goes by blocks, not by category, so punctuation such as U+3001 and full-width forms such as
// U+FF01 count too. U+20000 passes by the last range, but its first unit 0xD840 alone lies between
// the hangul and compatibility ranges and fails.
bool IsCJK(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) ||                                  // hangul jamo
         (c >= 0x2E80 && c <= 0x303F) ||                                  // radicals, CJK symbols and punctuation
         (c >= 0x3040 && c <= 0x31FF) ||                                  // kana, bopomofo, hangul compatibility jamo
         (c >= 0x3200 && c <= 0x4DBF) ||                                  // enclosed CJK, compatibility, extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||                                  // unified ideographs
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF) ||  // hangul
         (c >= 0xF900 && c <= 0xFAFF) ||                                  // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||                                  // CJK compatibility forms
         (c >= 0xFF00 && c <= 0xFFEF) ||                                  // half- and full-width forms
         (c >= 0x20000 && c <= 0x3FFFF);                                  // supplementary ideographs
}

}  // namespace engine::unicode

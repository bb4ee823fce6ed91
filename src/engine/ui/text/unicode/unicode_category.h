// Unicode character properties as the text code asks them: the general category of a code
// point and the classes built on it (letters, digits, punctuation, symbols, white space, word
// characters). A UTF-16 unit passed on its own is its own code point, so a surrogate unit is in
// the category Surrogate. Any thread.
#pragma once

namespace engine {

// The Unicode general categories (Lu, Ll, Lt, Lm, Lo, Mn, Mc, Me, Nd, Nl, No, Zs, Zl, Zp, Cc,
// Cf, Cs, Co, Pc, Pd, Ps, Pe, Pi, Pf, Po, Sm, Sc, Sk, So, Cn).
enum class UnicodeCategory {
  UppercaseLetter,
  LowercaseLetter,
  TitlecaseLetter,
  ModifierLetter,
  OtherLetter,
  NonSpacingMark,
  SpacingCombiningMark,
  EnclosingMark,
  DecimalDigitNumber,
  LetterNumber,
  OtherNumber,
  SpaceSeparator,
  LineSeparator,
  ParagraphSeparator,
  Control,
  Format,
  Surrogate,
  PrivateUse,
  ConnectorPunctuation,
  DashPunctuation,
  OpenPunctuation,
  ClosePunctuation,
  InitialQuotePunctuation,
  FinalQuotePunctuation,
  OtherPunctuation,
  MathSymbol,
  CurrencySymbol,
  ModifierSymbol,
  OtherSymbol,
  OtherNotAssigned,
};

namespace unicode {

UnicodeCategory GetCategory(char32_t c);

bool IsLetter(char32_t c);  // L*
bool IsUpper(char32_t c);   // Lu
bool IsLower(char32_t c);   // Ll
bool IsDigit(char32_t c);   // Nd
bool IsNumber(char32_t c);  // N*
bool IsLetterOrDigit(char32_t c);
bool IsPunctuation(char32_t c);  // P*
bool IsSymbol(char32_t c);       // S*
bool IsMark(char32_t c);         // M*: combining marks, which belong to the character before them
bool IsControl(char32_t c);      // Cc
// Z*, and the controls tab, line feed, vertical tab, form feed, carriage return, U+0085.
bool IsWhiteSpace(char32_t c);
// Word characters (`\w`): letters, non-spacing marks, decimal digits and connector punctuation
// (the underscore among them).
bool IsWordChar(char32_t c);
// Scripts written without spaces whose text may break between any two characters: CJK
// ideographs, kana, hangul, CJK symbols and punctuation, full-width forms.
bool IsCJK(char32_t c);

}  // namespace unicode

}  // namespace engine

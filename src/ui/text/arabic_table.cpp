/*
 * Converts general Arabic letters to their isolated presentation forms through a flat lookup
 * array. The constructor gathers the letter pairs from two consecutive ranges and the Persian list
 * into mapList_, then spreads them over direct_, which Convert reads by offset from U+0600.
 */
#include "ui/text/arabic_table.h"

#include <cstddef>
#include <iterator>

namespace qv {

namespace {

// Isolated forms of U+0621..U+063A and U+0641..U+064A in Presentation Forms-B.
constexpr int kIsolated0621[] = {0xFE80, 0xFE81, 0xFE83, 0xFE85, 0xFE87, 0xFE89, 0xFE8D, 0xFE8F, 0xFE93,
                                 0xFE95, 0xFE99, 0xFE9D, 0xFEA1, 0xFEA5, 0xFEA9, 0xFEAB, 0xFEAD, 0xFEAF,
                                 0xFEB1, 0xFEB5, 0xFEB9, 0xFEBD, 0xFEC1, 0xFEC5, 0xFEC9, 0xFECD};
// Alef maksura (U+0649) takes the four-form Farsi yeh, so that it joins on both sides.
constexpr int kIsolated0641[] = {0xFED1, 0xFED5, 0xFED9, 0xFEDD, 0xFEE1, 0xFEE5, 0xFEE9, 0xFEED, 0xFBFC, 0xFEF1};
constexpr ArabicMapping kPersian[] = {
    {0x067E, 0xFB56}, {0x0686, 0xFB7A}, {0x0698, 0xFB8A}, {0x06A9, 0xFB8E}, {0x06AF, 0xFB92}};

}  // namespace

const ArabicTable& ArabicTable::ArabicMapper() {
  static const ArabicTable table;
  return table;
}

ArabicTable::ArabicTable() : direct_(0x100, 0) {
  // The place in the array decides the letter, so the entries must stay in code point order
  // without gaps: i = 7 pairs U+0628 with 0xFE8F.
  for (int i = 0; i < static_cast<int>(std::size(kIsolated0621)); ++i)
    mapList_.push_back({0x0621 + i, kIsolated0621[i]});
  for (int i = 0; i < static_cast<int>(std::size(kIsolated0641)); ++i)
    mapList_.push_back({0x0641 + i, kIsolated0641[i]});
  for (const ArabicMapping& m : kPersian) mapList_.push_back(m);
  for (const ArabicMapping& m : mapList_) direct_[static_cast<size_t>(m.from - 0x0600)] = static_cast<char16_t>(m.to);
}

int ArabicTable::Convert(int letter) const {
  // The range check keeps the index inside the 0x100 entries of direct_.
  if (letter < 0x0600 || letter > 0x06FF) return letter;
  const char16_t to = direct_[static_cast<size_t>(letter - 0x0600)];
  return to != 0 ? to : letter;
}

}  // namespace qv

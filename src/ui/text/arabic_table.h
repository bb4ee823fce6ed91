// The letter table of right-to-left shaping: each general Arabic letter (U+0621-U+063A,
// U+0641-U+064A, and the Persian peh, tcheh, jeh, keheh and gaf) and its isolated presentation
// form; the final, initial and medial forms are the isolated form + 1, + 2 and + 3. Immutable
// once built; any thread.
#pragma once

#include <vector>

namespace qv {

struct ArabicMapping {
  int from = 0;  // a general Arabic letter
  int to = 0;    // its isolated presentation form
};

class ArabicTable {
 public:
  // The single table, built on first use.
  static const ArabicTable& ArabicMapper();
  // The isolated form of a letter, or the letter itself.
  int Convert(int letter) const;
  const std::vector<ArabicMapping>& mapList() const { return mapList_; }

 private:
  ArabicTable();
  std::vector<ArabicMapping> mapList_;
  std::vector<char16_t> direct_;  // U+0600..U+06FF -> isolated form, 0 for none
};

}  // namespace qv

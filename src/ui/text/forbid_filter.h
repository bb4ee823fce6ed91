// Finds and masks forbidden words in player texts (names, chat). The scripts fill it from a list
// of words and a list of filler characters that players insert to break a word up; fillers inside
// a text are skipped while a word is matched and stay part of the matched span. Texts are UTF-8
// at the border and matched per UTF-16 code unit; indices are code units. The trie is one flat
// node array with a hash map of edges, so 50,000 words cost a few megabytes and a lookup one
// probe per character. Main thread only; the shared instance is not synchronised.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/luart/lua_ref.h"

namespace qv {

class ForbidFilter {
 public:
  // One node of the trie: the word that ends here (as the table gave it), empty when none.
  struct ForbidTreeNode {
    std::u16string wholeForbidWord;
    uint32_t childCount = 0;
  };

  ForbidFilter();

  // The shared filter of the current engine, made on first use.
  static std::shared_ptr<ForbidFilter> INSTANCE();

  // InitEmptyWord(emptyWordTable), then Init(forbidWordTable).
  void Init(const engine::LuaTable& forbidWordTable, const engine::LuaTable& emptyWordTable);
  // Rebuilds the filler set from items 1..#table whose text is one character; a character listed
  // twice throws std::invalid_argument. A nil table throws too.
  void InitEmptyWord(const engine::LuaTable& emptyWordTable);
  // Rebuilds the trie from every value of the table (a nil table throws).
  void Init(const engine::LuaTable& forbidWordTable);
  // Empties the trie; the fillers stay.
  void Reset();
  // Whether the first character of `c` is a filler (false for an empty text).
  bool IsEmptyWord(const std::string& c) const;
  // Whether a forbidden word starts at or after code unit `index`.
  bool CheckForbidWord(const std::string& checkWord, int index) const;
  // The forbidden span found from `index` on (fillers inside it included), else `forbidWord`.
  std::string GetForbidWord(const std::string& checkWord, int index, const std::string& forbidWord) const;
  // The text with every forbidden word replaced by `replaceWord` (once per character of the word
  // when `replaceEveryChar`). A word that the replacement itself re-creates is left as the
  // replacement made it, so the call always ends.
  std::string ReplaceForbidWord(const std::string& checkWord, const std::string& replaceWord,
                                bool replaceEveryChar) const;

  // The same on UTF-16 text, for native callers and the tests.
  void AddWord(std::u16string_view word);
  void AddEmptyWord(char16_t c);
  bool CheckForbidWord16(std::u16string_view text, size_t index) const;
  std::u16string GetForbidWord16(std::u16string_view text, size_t index, std::u16string_view forbidWord) const;
  std::u16string ReplaceForbidWord16(std::u16string_view text, std::u16string_view replaceWord,
                                     bool replaceEveryChar) const;
  // Bytes held by the trie and the filler set (an estimate of the heap they use).
  size_t MemoryBytes() const;

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  static constexpr uint32_t kRoot = 0;
  uint32_t Child(uint32_t node, char16_t c) const;
  bool EndsWord(uint32_t node) const;
  // GetForbidWord16 that ignores spans equal to one of `settled` (words a replacement re-creates).
  std::u16string FindWord(std::u16string_view text, size_t index, std::u16string_view forbidWord,
                          const std::unordered_set<std::u16string>* settled) const;

  // The trie: node 0 is the root, whose children are the first level.
  std::vector<ForbidTreeNode> forbidTree;
  std::unordered_map<uint64_t, uint32_t> edges_;  // (parent << 16 | character) -> child
  std::unordered_set<char16_t> emptyWordMap;
  size_t words_ = 0;  // nodes that store a word
};

}  // namespace qv

/*
 * Matches texts against a trie of words, skipping filler characters, and reports or replaces the
 * spans it finds. Loading fills emptyWordMap first and then the trie, whose nodes lie in
 * forbidTree and whose links lie in edges_. Checking stops at the first word end, while FindWord
 * also extracts the span. Replacement calls FindWord again after each rewrite until nothing is
 * left to replace.
 */
#include "ui/text/forbid_filter.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/ui/text/unicode/unicode_category.h"
#include "engine/ui/text/unicode/utf16.h"
#include "services/logging/qv_debug.h"
#include "ui/text/lua_table_texts.h"

namespace qv {

namespace {

// The low 16 bits hold the character and the bits above them the node, so two different edges
// cannot share a key: node 2 with U+0061 gives 0x20061.
uint64_t EdgeKey(uint32_t node, char16_t c) { return (static_cast<uint64_t>(node) << 16) | c; }

std::u16string_view Trim(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && engine::unicode::IsWhiteSpace(s[b])) ++b;
  while (e > b && engine::unicode::IsWhiteSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

const engine::LuaTable& Required(const engine::LuaTable& table, const char* what) {
  if (!table.valid()) throw std::invalid_argument(std::string(what) + " is nil");
  return table;
}

}  // namespace

ForbidFilter::ForbidFilter() : forbidTree(1) {}

std::shared_ptr<ForbidFilter> ForbidFilter::INSTANCE() {
  struct Shared {
    explicit Shared(engine::Engine&) {}
    std::shared_ptr<ForbidFilter> filter = std::make_shared<ForbidFilter>();
  };
  return engine::Engine::Current().Module<Shared>().filter;
}

void ForbidFilter::Init(const engine::LuaTable& forbidWordTable, const engine::LuaTable& emptyWordTable) {
  // Fillers must be in place before the words, because AddWord leaves them out of the path. A
  // filler built into a path could not be matched past the first character, since the matching
  // loops skip it in the text.
  InitEmptyWord(emptyWordTable);
  Init(forbidWordTable);
}

void ForbidFilter::InitEmptyWord(const engine::LuaTable& emptyWordTable) {
  // A nil table throws here, before the old set is cleared.
  const auto items = IndexedTexts(Required(emptyWordTable, "emptyWordTable"));
  emptyWordMap.clear();
  // Items 1 to the table's length: the length is the border of the sequence of integer keys.
  for (lua_Integer i = 1;; ++i) {
    const auto it = items.find(i);
    if (it == items.end()) break;
    const std::u16string c = engine::utf16::FromUtf8(it->second);
    // Size counts UTF-16 units, so a character that needs a surrogate pair is passed over, like a
    // longer or empty text.
    if (c.size() == 1) AddEmptyWord(c[0]);
  }
}

void ForbidFilter::AddEmptyWord(char16_t c) {
  if (!emptyWordMap.insert(c).second) {
    throw std::invalid_argument("filler character listed twice: " + engine::utf16::ToUtf8(std::u16string(1, c)));
  }
}

void ForbidFilter::Init(const engine::LuaTable& forbidWordTable) {
  const auto items = IndexedTexts(Required(forbidWordTable, "forbidWordTable"));
  Reset();
  for (const auto& [k, v] : items) AddWord(engine::utf16::FromUtf8(v));
  // A value that both loops deliver does no harm: the second AddWord ends at the same node and
  // words_ does not grow again.
  for (const auto& [k, v] : forbidWordTable.Pairs<std::string, std::string>()) AddWord(engine::utf16::FromUtf8(v));
}

void ForbidFilter::Reset() {
  forbidTree.assign(1, ForbidTreeNode{});
  edges_.clear();
  words_ = 0;
}

// Walks down from the root and creates the nodes that are not there yet. With "*" as a filler,
// "b*ad" makes the path b, a, d, and the last node stores "b*ad" as given.
void ForbidFilter::AddWord(std::u16string_view word) {
  uint32_t node = kRoot;
  bool any = false;
  for (const char16_t c : Trim(word)) {
    if (emptyWordMap.count(c) != 0) continue;
    any = true;
    // The proposed index is the one the next appended node will get. An existing edge keeps its
    // own index, so a node may be appended only when the edge was added.
    const auto [it, added] = edges_.try_emplace(EdgeKey(node, c), static_cast<uint32_t>(forbidTree.size()));
    if (added) {
      ++forbidTree[node].childCount;
      forbidTree.emplace_back();
    }
    node = it->second;
  }
  // A word that is blank or made of fillers alone would otherwise be stored at the root.
  if (!any) return;
  if (forbidTree[node].wholeForbidWord.empty()) ++words_;
  forbidTree[node].wholeForbidWord = std::u16string(word);
}

uint32_t ForbidFilter::Child(uint32_t node, char16_t c) const {
  if (forbidTree[node].childCount == 0) return kNone;
  const auto it = edges_.find(EdgeKey(node, c));
  return it == edges_.end() ? kNone : it->second;
}

// A node without children ends a word because AddWord stores the word at the end of each path it
// creates.
bool ForbidFilter::EndsWord(uint32_t node) const {
  return forbidTree[node].childCount == 0 || !forbidTree[node].wholeForbidWord.empty();
}

bool ForbidFilter::IsEmptyWord(const std::string& c) const {
  const std::u16string u = engine::utf16::FromUtf8(c);
  return !u.empty() && emptyWordMap.count(u[0]) != 0;
}

bool ForbidFilter::CheckForbidWord(const std::string& checkWord, int index) const {
  // Tested before the cast, which would turn -1 into a huge index and make the search find
  // nothing.
  if (index < 0) throw std::invalid_argument("index is negative");
  return CheckForbidWord16(engine::utf16::FromUtf8(checkWord), static_cast<size_t>(index));
}

// Tries each start in turn. Fillers are skipped after the first character of a match, not at its
// start.
bool ForbidFilter::CheckForbidWord16(std::u16string_view text, size_t index) const {
  for (size_t start = index; start < text.size(); ++start) {
    uint32_t node = Child(kRoot, text[start]);
    if (node == kNone) continue;
    if (EndsWord(node)) return true;
    for (size_t i = start + 1; i < text.size(); ++i) {
      if (emptyWordMap.count(text[i]) != 0) continue;
      node = Child(node, text[i]);
      if (node == kNone) break;
      if (EndsWord(node)) return true;
    }
  }
  return false;
}

std::string ForbidFilter::GetForbidWord(const std::string& checkWord, int index, const std::string& forbidWord) const {
  if (index < 0) throw std::invalid_argument("index is negative");
  return engine::utf16::ToUtf8(GetForbidWord16(engine::utf16::FromUtf8(checkWord), static_cast<size_t>(index),
                                               engine::utf16::FromUtf8(forbidWord)));
}

std::u16string ForbidFilter::GetForbidWord16(std::u16string_view text, size_t index,
                                             std::u16string_view forbidWord) const {
  return FindWord(text, index, forbidWord, nullptr);
}

// A span ending at a node without children is returned at once. One whose node has children is
// merely remembered while the scan goes on, through later starts too, and a later find overwrites
// it. With the words "ab" and "abc", "abxabc" gives "abc" and "abx" gives "ab".
std::u16string ForbidFilter::FindWord(std::u16string_view text, size_t index, std::u16string_view forbidWord,
                                      const std::unordered_set<std::u16string>* settled) const {
  // Settled words are compared with the exact span, fillers included.
  const auto open = [&](size_t start, size_t length) {
    return settled == nullptr || settled->count(std::u16string(text.substr(start, length))) == 0;
  };
  std::u16string_view answer = forbidWord;
  for (size_t start = index; start < text.size(); ++start) {
    uint32_t node = Child(kRoot, text[start]);
    if (node == kNone) continue;
    if (forbidTree[node].childCount == 0 && open(start, 1)) return std::u16string(text.substr(start, 1));
    if (!forbidTree[node].wholeForbidWord.empty() && open(start, 1)) answer = text.substr(start, 1);
    // The length counts fillers too, so the returned span is the literal piece of the text.
    for (size_t length = 2; start + length - 1 < text.size(); ++length) {
      const char16_t c = text[start + length - 1];
      if (emptyWordMap.count(c) != 0) continue;
      node = Child(node, c);
      if (node == kNone) break;
      if (forbidTree[node].childCount == 0 && open(start, length)) return std::u16string(text.substr(start, length));
      if (!forbidTree[node].wholeForbidWord.empty() && open(start, length)) answer = text.substr(start, length);
    }
  }
  return std::u16string(answer);
}

std::string ForbidFilter::ReplaceForbidWord(const std::string& checkWord, const std::string& replaceWord,
                                            bool replaceEveryChar) const {
  return engine::utf16::ToUtf8(
      ReplaceForbidWord16(engine::utf16::FromUtf8(checkWord), engine::utf16::FromUtf8(replaceWord), replaceEveryChar));
}

std::u16string ForbidFilter::ReplaceForbidWord16(std::u16string_view text, std::u16string_view replaceWord,
                                                 bool replaceEveryChar) const {
  std::u16string current(text);
  // Words whose replacement contains them again: replacing them once more would re-create what
  // it replaced, so later passes look past them.
  std::unordered_set<std::u16string> settled;
  std::u16string replacement, next;
  // A backstop for rewritings that keep making new words out of a replacement and its
  // neighbours: more passes than words and characters could ever need.
  const size_t maxPasses = 64 + words_ + text.size() * std::max<size_t>(1, replaceWord.size());
  for (size_t pass = 0;; ++pass) {
    const std::u16string word = FindWord(current, 0, u"", settled.empty() ? nullptr : &settled);
    // An empty result means nothing was found; going on with it would make the find loop below
    // match without advancing.
    if (word.empty()) return current;
    if (pass == maxPasses) {
      QVDebug::LogWarning("ReplaceForbidWord: stopped after " + std::to_string(pass) + " passes");
      return current;
    }
    replacement.clear();
    // Fillers inside the span count as characters: "b*ad" gets four copies of the replacement,
    // "bad" three.
    const size_t copies = replaceEveryChar ? word.size() : 1;
    for (size_t i = 0; i < copies; ++i) replacement += replaceWord;
    next.clear();
    size_t from = 0;
    for (size_t at = current.find(word); at != std::u16string::npos; at = current.find(word, from)) {
      next.append(current, from, at - from);
      next += replacement;
      // Searching resumes behind the replaced word in the old text, so a replacement is not
      // searched within the same pass.
      from = at + word.size();
    }
    next.append(current, from, std::u16string::npos);
    current.swap(next);
    // Replacing "bad" by "bad!" leaves "bad" in the text, and without this entry the next pass
    // would find it again.
    if (replacement.find(word) != std::u16string::npos) settled.insert(word);
  }
}

size_t ForbidFilter::MemoryBytes() const {
  size_t bytes = forbidTree.capacity() * sizeof(ForbidTreeNode);
  // Strings with a capacity of up to 7 units are taken to lie inside the string object, which the
  // node size already covers; longer ones add their buffer and its terminator.
  for (const ForbidTreeNode& n : forbidTree)
    if (n.wholeForbidWord.capacity() > 7) bytes += (n.wholeForbidWord.capacity() + 1) * sizeof(char16_t);
  // A hash node holds the pair and a next pointer (plus the cached hash); one bucket a pointer.
  bytes += edges_.size() * (sizeof(std::pair<const uint64_t, uint32_t>) + 2 * sizeof(void*));
  bytes += edges_.bucket_count() * sizeof(void*);
  bytes += emptyWordMap.size() * (sizeof(char16_t) + 2 * sizeof(void*)) + emptyWordMap.bucket_count() * sizeof(void*);
  return bytes;
}

}  // namespace qv

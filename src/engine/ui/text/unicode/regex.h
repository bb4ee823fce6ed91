// Regular expressions over UTF-16 text, for the text code that finds tags and filters input by
// code unit positions. The syntax is ICU's (Perl-like): groups, lazy quantifiers (`*?`, `+?`),
// `\G` (anchored where the search starts), `\w` for Unicode word characters, `\p{..}` for
// general categories. Positions and lengths are UTF-16 code units. A surrogate pair is one
// character to the engine: `\p{Cs}` finds only unpaired surrogate units (strip every surrogate
// unit with utf16::IsSurrogate instead). A compiled expression is immutable; searches may run on
// any thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RegexGroup {
  bool success = false;
  int index = 0;
  int length = 0;
};

// The outcome of one search: group 0 is the whole match.
class RegexMatch {
 public:
  bool success() const { return !groups_.empty() && groups_[0].success; }
  int index() const { return group(0).index; }
  int length() const { return group(0).length; }
  // Group `n` (a failed group when `n` is no group of the expression).
  const RegexGroup& group(int n) const;
  int groupCount() const { return static_cast<int>(groups_.size()); }
  // The text of group `n` in the searched input.
  std::u16string_view value(std::u16string_view input, int n = 0) const;

 private:
  friend class Regex;
  std::vector<RegexGroup> groups_;
};

class Regex {
 public:
  // Compiles `pattern` (UTF-8); a pattern that does not compile throws std::invalid_argument
  // with ICU's reason: patterns are the program's own constants.
  explicit Regex(std::string_view pattern);
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  // The first match at or after unit `start` (lookbehinds see the text before it). A start past
  // the end gives no match.
  RegexMatch Match(std::u16string_view input, size_t start = 0) const;
  bool IsMatch(std::u16string_view input) const { return Match(input).success(); }
  // Every match replaced by `replacement` ("$n" stands for group n).
  std::u16string Replace(std::u16string_view input, std::u16string_view replacement) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace engine

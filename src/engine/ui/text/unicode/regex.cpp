/*
 * Wraps ICU's regular expressions: the constructor compiles the pattern once, and each search
 * makes its own matcher over the caller's text without copying it. Match copies the group
 * positions into a RegexMatch, which holds no text, so value needs the searched input again. ICU
 * errors during a search do not throw: Match gives a failed match and Replace returns the input
 * unchanged.
 */
#include "engine/ui/text/unicode/regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <stdexcept>

namespace engine {

namespace {

// The units must outlive the returned string, and their count must fit in int32_t. The false says
// that the text need not end in NUL.
icu::UnicodeString Alias(std::u16string_view text) {
  // A read-only alias: the search reads the caller's units in place.
  return icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size()));
}

// Has static storage, so that group can return a reference to it.
const RegexGroup kFailed{};

}  // namespace

struct Regex::Compiled {
  std::unique_ptr<icu::RegexPattern> pattern;
};

const RegexGroup& RegexMatch::group(int n) const {
  return n >= 0 && n < groupCount() ? groups_[static_cast<size_t>(n)] : kFailed;
}

std::u16string_view RegexMatch::value(std::u16string_view input, int n) const {
  const RegexGroup& g = group(n);
  // A shorter input than the one searched must not be read past its end: index 4 and length 3
  // against 6 units gives an empty view.
  if (!g.success || static_cast<size_t>(g.index) + static_cast<size_t>(g.length) > input.size()) return {};
  return input.substr(static_cast<size_t>(g.index), static_cast<size_t>(g.length));
}

Regex::Regex(std::string_view pattern) : compiled_(std::make_unique<Compiled>()) {
  UParseError where{};
  UErrorCode status = U_ZERO_ERROR;
  compiled_->pattern.reset(icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), 0, where, status));
  if (U_FAILURE(status) || !compiled_->pattern) {
    throw std::invalid_argument("regular expression \"" + std::string(pattern) + "\" does not compile: " +
                                u_errorName(status) + " at offset " + std::to_string(where.offset));
  }
}

// Defined here, where Compiled is complete, as unique_ptr needs for deleting it.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

RegexMatch Regex::Match(std::u16string_view input, size_t start) const {
  RegexMatch result;
  if (start > input.size() || input.size() > static_cast<size_t>(INT32_MAX)) return result;
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString text = Alias(input);
  std::unique_ptr<icu::RegexMatcher> m(compiled_->pattern->matcher(text, status));
  if (U_FAILURE(status)) return result;
  // A region from `start` makes \G anchor there; transparent bounds let lookbehinds see before
  // it, and without anchoring bounds "^" still means the start of the text.
  m->region(static_cast<int64_t>(start), static_cast<int64_t>(input.size()), status);
  m->useTransparentBounds(true);
  m->useAnchoringBounds(false);
  if (U_FAILURE(status) || !m->find()) return result;
  const int groups = m->groupCount();
  // groupCount leaves out the whole match, so two groups make three entries.
  result.groups_.resize(static_cast<size_t>(groups) + 1);
  for (int n = 0; n <= groups; ++n) {
    const int32_t s = m->start(n, status);
    const int32_t e = m->end(n, status);
    if (U_FAILURE(status)) return RegexMatch{};
    // ICU gives -1 for a group that took no part, which keeps its failed default; start 2 and end
    // 5 give index 2, length 3.
    if (s >= 0) result.groups_[static_cast<size_t>(n)] = {true, s, e - s};
  }
  return result;
}

std::u16string Regex::Replace(std::u16string_view input, std::u16string_view replacement) const {
  if (input.size() > static_cast<size_t>(INT32_MAX)) return std::u16string(input);
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString text = Alias(input);
  std::unique_ptr<icu::RegexMatcher> m(compiled_->pattern->matcher(text, status));
  if (U_FAILURE(status)) return std::u16string(input);
  const icu::UnicodeString out = m->replaceAll(Alias(replacement), status);
  if (U_FAILURE(status)) return std::u16string(input);
  return std::u16string(out.getBuffer(), static_cast<size_t>(out.length()));
}

}  // namespace engine

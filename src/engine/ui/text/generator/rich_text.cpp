/*
 * Finds the rich-text tags in a text and gives every code unit a kind and a format. Parse works in
 * two passes: the first lexes tags and keeps those that are quads or properly paired as events,
 * the second walks the text with a stack of format indexes and fills the per-unit arrays. LexTag
 * judges one tag by itself, while the pairing in Parse decides whether it counts. Text without any
 * markup leaves the arrays empty, which the accessors read as plain units in format 0.
 */
#include "engine/ui/text/generator/rich_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

namespace engine::text {

namespace {

// Longest tag looked at: a "<" never makes the parser read further than this.
constexpr size_t kMaxTagUnits = 256;
// Formats are indexed by uint16_t, so the highest index, 0xFFFE, still fits.
constexpr size_t kMaxFormats = 0xFFFF;

enum class TagName { B, I, Size, Color, Quad, None };

// A lexed tag; start and end are units of the whole text, with end just past the ">".
struct Tag {
  TagName name = TagName::None;
  bool closing = false;
  size_t start = 0, end = 0;
  float size = 0;
  Color32 color;
  Quad quad;
};

bool IsSpace(char16_t c) { return c == u' '; }

TagName NameOf(std::u16string_view n) {
  if (n == u"b") return TagName::B;
  if (n == u"i") return TagName::I;
  if (n == u"size") return TagName::Size;
  if (n == u"color") return TagName::Color;
  if (n == u"quad") return TagName::Quad;
  return TagName::None;
}

std::u16string_view Unquote(std::u16string_view v) {
  while (!v.empty() && IsSpace(v.front())) v.remove_prefix(1);
  while (!v.empty() && IsSpace(v.back())) v.remove_suffix(1);
  // Takes off a single pair of quotes, after the spaces around them; spaces inside the quotes
  // stay.
  if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"') v = v.substr(1, v.size() - 2);
  return v;
}

// The whole value has to be a number: "12px" fails because from_chars stops before the end. The
// result does not depend on the locale, and infinities and NaN are refused.
bool ParseNumber(std::u16string_view v, float& out) {
  v = Unquote(v);
  if (v.empty() || v.size() > 32) return false;
  std::string ascii;
  for (char16_t c : v) {
    if (c > 0x7F) return false;
    ascii.push_back(static_cast<char>(c));
  }
  const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), out);
  return ec == std::errc() && end == ascii.data() + ascii.size() && std::isfinite(out);
}

// The quad's attributes from `p` to its "/>" or ">"; `end` is past it.
bool LexQuadAttributes(std::u16string_view s, size_t p, Tag& tag) {
  bool sized = false;
  while (p < s.size()) {
    while (p < s.size() && IsSpace(s[p])) ++p;
    if (p < s.size() && s[p] == u'>') {
      tag.end = p + 1;
      break;
    }
    if (p + 1 < s.size() && s[p] == u'/' && s[p + 1] == u'>') {
      tag.end = p + 2;
      break;
    }
    // An attribute is a lower-case name directly followed by "="; one with another name than size
    // or width is read over and ignored.
    const size_t nameStart = p;
    while (p < s.size() && s[p] >= u'a' && s[p] <= u'z') ++p;
    if (p == nameStart || p >= s.size() || s[p] != u'=') return false;
    const std::u16string_view name = s.substr(nameStart, p - nameStart);
    const size_t valueStart = ++p;
    bool quoted = false;
    while (p < s.size()) {
      const char16_t c = s[p];
      if (c == u'"') quoted = !quoted;
      // Inside quotes a space or ">" belongs to the value, so only an unquoted one ends it.
      if (!quoted && (IsSpace(c) || c == u'>' || (c == u'/' && p + 1 < s.size() && s[p + 1] == u'>'))) break;
      ++p;
    }
    const std::u16string_view value = s.substr(valueStart, p - valueStart);
    float number = 0;
    if (name == u"size") {
      if (!ParseNumber(value, number) || number <= 0) return false;
      tag.quad.size = number;
      sized = true;
    } else if (name == u"width") {
      if (!ParseNumber(value, number) || number < 0) return false;
      tag.quad.width = number;
    }
  }
  // The size is required, and end is still 0 when the text ran out before the closing ">".
  return sized && tag.end > 0;
}

// The tag that starts at `at` (a "<"), when it is one of the known, well-formed tags.
bool LexTag(std::u16string_view text, size_t at, Tag& tag) {
  const std::u16string_view s = text.substr(at, kMaxTagUnits);
  tag = Tag{};
  tag.start = at;
  size_t p = 1;
  if (p < s.size() && s[p] == u'/') {
    tag.closing = true;
    ++p;
  }
  const size_t nameStart = p;
  while (p < s.size() && s[p] >= u'a' && s[p] <= u'z') ++p;
  tag.name = NameOf(s.substr(nameStart, p - nameStart));
  if (tag.name == TagName::None || p >= s.size()) return false;
  if (tag.closing) {
    if (s[p] != u'>' || tag.name == TagName::Quad) return false;
    tag.end = at + p + 1;
    return true;
  }
  if (tag.name == TagName::Quad) {
    if (!LexQuadAttributes(s, p, tag)) return false;
    tag.quad.unit = at;
    // LexQuadAttributes counts from the "<", so its end is moved to a place in the whole text
    // here.
    tag.end += at;
    return true;
  }
  if (tag.name == TagName::B || tag.name == TagName::I) {
    if (s[p] != u'>') return false;
    tag.end = at + p + 1;
    return true;
  }
  if (s[p] != u'=') return false;
  // For "<size=2>" p is 5 and close is 7, so the value is the one unit at 6 and the tag ends 8
  // units after its start.
  const size_t close = s.find(u'>', p);
  if (close == std::u16string_view::npos) return false;
  const std::u16string_view value = s.substr(p + 1, close - p - 1);
  const bool ok = tag.name == TagName::Size ? ParseNumber(value, tag.size) && tag.size > 0
                                            : ParseRichTextColor(Unquote(value), tag.color);
  tag.end = at + close + 1;
  return ok;
}

struct Event {
  size_t pos;
  size_t tag;  // index into the tag list
};

}  // namespace

bool ParseRichTextColor(std::u16string_view v, Color32& out) {
  if (!v.empty() && v[0] == u'#') {
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return false;
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < v.size(); ++i) {
      const char16_t c = v[i];
      const int d = c >= u'0' && c <= u'9'   ? c - u'0'
                    : c >= u'a' && c <= u'f' ? c - u'a' + 10
                    : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                             : -1;
      if (d < 0) return false;
      // The first digit of a pair replaces the byte, also the preset alpha of 255, and the second
      // shifts it up: "80" gives 8, then 8 * 16 + 0 = 128.
      bytes[i / 2] = static_cast<uint8_t>(bytes[i / 2] * (i % 2 ? 16 : 0) + d);
    }
    out = {bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
  }
  static const struct {
    std::u16string_view name;
    Color32 color;
  } kNames[] = {
      {u"black", {0, 0, 0, 255}},      {u"blue", {0, 0, 255, 255}},      {u"brown", {165, 42, 42, 255}},
      {u"cyan", {0, 255, 255, 255}},   {u"darkblue", {0, 0, 160, 255}},  {u"fuchsia", {255, 0, 255, 255}},
      {u"green", {0, 128, 0, 255}},    {u"grey", {128, 128, 128, 255}},  {u"lightblue", {173, 216, 230, 255}},
      {u"lime", {0, 255, 0, 255}},     {u"magenta", {255, 0, 255, 255}}, {u"maroon", {128, 0, 0, 255}},
      {u"navy", {0, 0, 128, 255}},     {u"olive", {128, 128, 0, 255}},   {u"orange", {255, 165, 0, 255}},
      {u"purple", {128, 0, 128, 255}}, {u"red", {255, 0, 0, 255}},       {u"silver", {192, 192, 192, 255}},
      {u"teal", {0, 128, 128, 255}},   {u"white", {255, 255, 255, 255}}, {u"yellow", {255, 255, 0, 255}},
  };
  for (const auto& n : kNames)
    if (n.name == v) {
      out = n.color;
      return true;
    }
  return false;
}

const Quad& RichTextMarkup::quadAt(size_t unit) const {
  // Parse adds quads in text order, so a binary search finds them. The unit must be the "<" of a
  // quad: for others the result may be a different quad or the end of the list.
  const auto it =
      std::lower_bound(quads_.begin(), quads_.end(), unit, [](const Quad& q, size_t u) { return q.unit < u; });
  return *it;
}

void RichTextMarkup::Parse(std::u16string_view text, const CharFormat& base, bool richText) {
  kinds_.clear();
  format_of_.clear();
  quads_.clear();
  // Format 0 is the base format, which units outside every tag use.
  formats_.assign(1, base);
  if (!richText || text.find(u'<') == std::u16string_view::npos) return;

  // Which tags are markup: quads always, the others when closed in proper nesting.
  std::vector<Tag> tags;
  std::vector<size_t> open;  // indexes into tags
  std::vector<Event> events;
  for (size_t i = text.find(u'<'); i != std::u16string_view::npos; i = text.find(u'<', i)) {
    Tag tag;
    if (!LexTag(text, i, tag)) {
      // Steps over just the "<", so that in "<<b>" the second one gets its own try.
      ++i;
      continue;
    }
    i = tag.end;
    tags.push_back(tag);
    if (tag.name == TagName::Quad) {
      events.push_back({tag.start, tags.size() - 1});
    } else if (!tag.closing) {
      // Opening tags wait here and become events only when their closing tag is found.
      open.push_back(tags.size() - 1);
    } else if (!open.empty() && tags[open.back()].name == tag.name) {
      events.push_back({tags[open.back()].start, open.back()});
      events.push_back({tag.start, tags.size() - 1});
      open.pop_back();
    }
  }
  if (events.empty()) return;
  // An opening tag's event is added when its closing tag is met, after those of the tags inside,
  // so the events are not yet in text order.
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.pos < b.pos; });

  kinds_.assign(text.size(), UnitKind::Plain);
  format_of_.assign(text.size(), 0);
  std::vector<uint16_t> stack{0};
  size_t next = 0;
  for (size_t i = 0; i < text.size();) {
    if (next == events.size() || events[next].pos != i) {
      format_of_[i++] = stack.back();
      continue;
    }
    const Tag& tag = tags[events[next++].tag];
    std::fill(kinds_.begin() + static_cast<ptrdiff_t>(tag.start), kinds_.begin() + static_cast<ptrdiff_t>(tag.end),
              UnitKind::Markup);
    // The stack has not changed yet, so an opening tag's units carry the format outside it and a
    // closing tag's units the one inside.
    std::fill(format_of_.begin() + static_cast<ptrdiff_t>(tag.start),
              format_of_.begin() + static_cast<ptrdiff_t>(tag.end), stack.back());
    if (tag.name == TagName::Quad) {
      // The "<" alone stands for the box; the rest of the tag stays markup without width.
      kinds_[tag.start] = UnitKind::Quad;
      quads_.push_back(tag.quad);
    } else if (tag.closing) {
      if (stack.size() > 1) stack.pop_back();
    } else if (formats_.size() >= kMaxFormats) {
      // With the format list full the current format is pushed again, so that the closing tag
      // still has its own entry to pop.
      stack.push_back(stack.back());
    } else {
      // Starting from the enclosing format lets tags add up: b inside i gives BoldAndItalic and
      // keeps the size and colour.
      CharFormat f = formats_[stack.back()];
      if (tag.name == TagName::B) f.style = MakeFontStyle(true, IsItalic(f.style));
      if (tag.name == TagName::I) f.style = MakeFontStyle(IsBold(f.style), true);
      if (tag.name == TagName::Size) f.size = tag.size;
      if (tag.name == TagName::Color) f.color = tag.color;
      formats_.push_back(f);
      stack.push_back(static_cast<uint16_t>(formats_.size() - 1));
    }
    i = tag.end;
  }
}

}  // namespace engine::text

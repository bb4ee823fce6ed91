#include "ui/text/markup/tag_generator.h"

#include <charconv>
#include <stdexcept>

#include "engine/ui/text/unicode/unicode_category.h"
#include "engine/ui/text/unicode/utf16.h"
#include "services/logging/qv_debug.h"

namespace qv::QuorvanUI {

namespace {

// A parse that cannot go on; the tags found before it stay.
struct ParseStop : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool IsLineTerminator(char16_t c) {
  return c == u'\n' || c == u'\r' || c == u'\u0085' || c == u'\u2028' || c == u'\u2029';
}

// Two hexadecimal digits (no sign, no more) as a byte.
bool IsHexByte(const char* digits, unsigned& byte) {
  const auto [end, ec] = std::from_chars(digits, digits + 2, byte, 16);
  return ec == std::errc() && end == digits + 2;
}

// The markup scanner. The searches are those of the patterns
//   open (top level)   <(\w+)(=([^/> ]+))?
//   close              (>)|(/>)
//   parameter          \G[ ]*(\w+)=
//   open or end        <(\w+)(=(.*?) )?|</(\w+)>
// written out by hand over tables of the next ">" and the next space or line end, so that no
// search rescans the text: a parse costs time linear in the text's length.
class Parser {
 public:
  Parser(std::u16string_view text, std::vector<TagInfo::Ptr>& out) : text_(text), out_(out) {
    const size_t n = text.size();
    nextGt_.resize(n + 1, n);
    nextSpaceOrLineEnd_.resize(n + 1, n);
    for (size_t i = n; i-- > 0;) {
      nextGt_[i] = text[i] == u'>' ? i : nextGt_[i + 1];
      nextSpaceOrLineEnd_[i] = text[i] == u' ' || IsLineTerminator(text[i]) ? i : nextSpaceOrLineEnd_[i + 1];
    }
  }

  void Run() {
    size_t position = 0;
    TagInfo* current = nullptr;  // the tag whose end is being looked for; none at top level
    for (;;) {
      if (current == nullptr) {
        const std::optional<Opening> open = FindOpen(position);
        if (!open) return;
        position = BeginTag(*open, nullptr, current);
      } else {
        position = FindEnd(position, current);
      }
    }
  }

 private:
  struct Opening {
    size_t index = 0, end = 0;  // of the match
    std::u16string_view name;
    std::optional<std::u16string_view> value;
  };

  bool IsWordAt(size_t i) const {
    return i < text_.size() && engine::unicode::IsWordChar(engine::utf16::CodePointAt(text_, i));
  }
  size_t WordEnd(size_t i) const {
    while (IsWordAt(i)) i += engine::utf16::CodePointUnits(text_, i);
    return i;
  }

  // The opening tag whose "<" is at `i` (a word character follows it). A top-level value runs to
  // "/", ">" or a space (at least one character); a nested one, up to the next space, which the
  // match takes in (none when a line ends first).
  Opening OpeningAt(size_t i, bool nested) const {
    Opening o;
    o.index = i;
    const size_t nameEnd = WordEnd(i + 1);
    o.name = text_.substr(i + 1, nameEnd - i - 1);
    o.end = nameEnd;
    if (nameEnd >= text_.size() || text_[nameEnd] != u'=') return o;
    const size_t v = nameEnd + 1;
    if (nested) {
      const size_t space = nextSpaceOrLineEnd_[v];
      if (space < text_.size() && text_[space] == u' ') {
        o.value = text_.substr(v, space - v);
        o.end = space + 1;
      }
      return o;
    }
    size_t e = v;
    while (e < text_.size() && text_[e] != u'/' && text_[e] != u'>' && text_[e] != u' ') ++e;
    if (e > v) {
      o.value = text_.substr(v, e - v);
      o.end = e;
    }
    return o;
  }

  std::optional<Opening> FindOpen(size_t from) const {
    for (size_t i = text_.find(u'<', from); i != std::u16string_view::npos; i = text_.find(u'<', i + 1))
      if (IsWordAt(i + 1)) return OpeningAt(i, false);
    return std::nullopt;
  }

  // Inside content: the next nested opening tag, or the next closing tag ("</" name ">").
  size_t FindEnd(size_t from, TagInfo*& current) {
    for (size_t i = text_.find(u'<', from); i != std::u16string_view::npos; i = text_.find(u'<', i + 1)) {
      if (IsWordAt(i + 1)) return BeginTag(OpeningAt(i, true), current, current);
      if (i + 1 < text_.size() && text_[i + 1] == u'/' && IsWordAt(i + 2)) {
        const size_t nameEnd = WordEnd(i + 2);
        if (nameEnd >= text_.size() || text_[nameEnd] != u'>') continue;
        const std::u16string_view name = text_.substr(i + 2, nameEnd - i - 2);
        if (name != current->tagName) {
          throw ParseStop("Tag Name does not match. start with " + engine::utf16::ToUtf8(current->tagName) +
                          ",but end with " + engine::utf16::ToUtf8(name));
        }
        const size_t global = static_cast<size_t>(current->globalCharIndex());
        const size_t contentStart = global + static_cast<size_t>(current->contentOffset);
        current->content = std::u16string(text_.substr(contentStart, i - contentStart));
        current->length = static_cast<int>(nameEnd + 1 - global);
        current = current->parent();
        --depth_;
        return nameEnd + 1;
      }
    }
    throw ParseStop("Can not find tag end!");
  }

  // Makes the tag of `o` under `parent` and finds the end of its opening tag; `current` becomes
  // the tag whose content follows, or stays `parent` after a self-closing tag. Returns where the
  // parse goes on.
  size_t BeginTag(const Opening& o, TagInfo* parent, TagInfo*& current) {
    if (tags_ == TagGenerator::kMaxTags) {
      throw ParseStop("more than " + std::to_string(TagGenerator::kMaxTags) + " tags, the rest stays text");
    }
    if (depth_ == TagGenerator::kMaxDepth) {
      throw ParseStop("tags nested more than " + std::to_string(TagGenerator::kMaxDepth) + " deep");
    }
    auto tag = std::make_shared<TagInfo>();
    const int index = static_cast<int>(o.index);
    tag->localStartCharIndex = parent ? index - (parent->globalCharIndex() + parent->contentOffset) : index;
    tag->tagName = std::u16string(o.name);
    if (o.value) tag->tagValue = TagGenerator::UnescapeUrl(*o.value);
    const size_t paramsEnd = DecodeParams(o.end, *tag);
    if (parent) {
      parent->AddChild(tag);
    } else {
      out_.push_back(tag);
    }
    ++tags_;
    const size_t gt = nextGt_[paramsEnd];
    if (gt == text_.size()) throw ParseStop("Formate error:" + engine::utf16::ToUtf8(text_));
    const bool selfClosing = gt > paramsEnd && text_[gt - 1] == u'/';
    const int global = tag->globalCharIndex();
    const size_t end = gt + 1;
    tag->contentOffset = static_cast<int>(end) - global;
    if (!selfClosing) {
      tag->isEnd = false;
      current = tag.get();
      ++depth_;
      return end;
    }
    tag->isEnd = true;
    tag->length = static_cast<int>(end) - global;
    current = parent;
    return end;
  }

  size_t DecodeParams(size_t position, TagInfo& tag) const {
    for (;;) {
      size_t p = position;
      while (p < text_.size() && text_[p] == u' ') ++p;
      const size_t nameEnd = WordEnd(p);
      if (nameEnd == p || nameEnd >= text_.size() || text_[nameEnd] != u'=') return position;
      bool quoted = false;
      size_t i = nameEnd + 1;
      for (; i < text_.size(); ++i) {
        const char16_t c = text_[i];
        if (c == u'"') quoted = !quoted;
        if (!quoted && (c == u' ' || c == u'>' || (c == u'/' && i + 1 < text_.size() && text_[i + 1] == u'>'))) break;
      }
      if (i == text_.size()) return position;  // runs to the end: the missing close fails the tag
      std::u16string_view value = text_.substr(nameEnd + 1, i - nameEnd - 1);
      while (!value.empty() && (value.front() == u' ' || value.front() == u'"')) value.remove_prefix(1);
      while (!value.empty() && (value.back() == u' ' || value.back() == u'"')) value.remove_suffix(1);
      const std::u16string name(text_.substr(p, nameEnd - p));
      if (!tag.parameters.emplace(name, value).second) {
        throw ParseStop("parameter " + engine::utf16::ToUtf8(name) + " given twice");
      }
      position = i;
    }
  }

  std::u16string_view text_;
  std::vector<TagInfo::Ptr>& out_;
  std::vector<size_t> nextGt_;
  std::vector<size_t> nextSpaceOrLineEnd_;
  int tags_ = 0;
  int depth_ = 0;
};

}  // namespace

bool TagGenerator::FetchTagsV2(std::u16string_view text, std::vector<TagInfo::Ptr>& tags) {
  try {
    Parser(text, tags).Run();
  } catch (const ParseStop& stop) {
    QVDebug::LogWarning(std::string("rich text: ") + stop.what());
  }
  return !tags.empty();
}

const std::vector<TagInfo::Ptr>& TagGenerator::FetchTagsV2(std::u16string_view text) {
  _resutTags.clear();
  FetchTagsV2(text, _resutTags);
  return _resutTags;
}

std::u16string TagGenerator::UnescapeUrl(std::u16string_view value) {
  const std::string bytes = engine::utf16::ToUtf8(value);
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '+') {
      out += ' ';
    } else if (unsigned byte = 0; c == '%' && i + 2 < bytes.size() && IsHexByte(bytes.data() + i + 1, byte)) {
      out += static_cast<char>(byte);
      i += 2;
    } else {
      out += c;
    }
  }
  return engine::utf16::FromUtf8(out);
}

}  // namespace qv::QuorvanUI

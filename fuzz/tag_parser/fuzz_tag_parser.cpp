// Feeds arbitrary text (UTF-8; bytes that are not become U+FFFD) to the rich text's tag parser
// and formatter: every parse must end, keep at most the tag limit, and give tags whose indices
// stay inside the text of their level; the formatted text stays within a fixed size of the
// input plus the placeholders of the tags.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ui/text/unicode/utf16.h"
#include "ui/text/markup/custom_text_formatter.h"
#include "ui/text/markup/tag_generator.h"

namespace {

using qv::QuorvanUI::CustomTextFormatter;
using qv::QuorvanUI::TagGenerator;
using qv::QuorvanUI::TagInfo;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

int CheckTags(const std::vector<TagInfo::Ptr>& tags, size_t levelLength, int depth) {
  Check(depth <= TagGenerator::kMaxDepth);
  int count = 0;
  for (const TagInfo::Ptr& tag : tags) {
    ++count;
    Check(tag->localStartCharIndex >= 0 && static_cast<size_t>(tag->localStartCharIndex) < levelLength);
    Check(tag->length >= 0 && static_cast<size_t>(tag->localStartCharIndex + tag->length) <= levelLength);
    Check(tag->contentOffset >= 0);
    if (tag->content) {
      Check(static_cast<size_t>(tag->contentOffset) + tag->content->size() <= static_cast<size_t>(tag->length));
      count += CheckTags(tag->subTags, tag->content->size(), depth + 1);
    }
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = engine::utf16::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<TagInfo::Ptr> tags;
  TagGenerator().FetchTagsV2(text, tags);
  // Only tags whose end was found have content; the others' nested tags are not checked by level.
  Check(CheckTags(tags, text.size(), 1) <= TagGenerator::kMaxTags);

  CustomTextFormatter formatter;
  formatter.AddTagFormatter(u"Image", [](TagInfo& t) {
    t.quad = true;
    return u"<quad size=" + qv::QuorvanUI::FormatNumber(t.height()) + u" width=" +
           qv::QuorvanUI::FormatNumber(t.width()) + u"/>";
  });
  formatter.AddTagFormatter(u"Link", [](TagInfo& t) { return t.content ? u"" : t.tagValue.value_or(u""); });
  std::vector<TagInfo::Ptr> kept;
  const std::u16string out = formatter.Format(text, &kept);
  // A tag's output is its placeholder (at most ~60 units) or its value (part of the input),
  // and nested content is formatted once per level.
  Check(out.size() <= (text.size() + 64 * TagGenerator::kMaxTags) * (TagGenerator::kMaxDepth + 1));
  return 0;
}

// Replaces the custom tags of a text by what their formatters make of them (for inline elements
// a quad placeholder that reserves room). Tags without a formatter (the engine's own <b>, <color>
// and the like) stay in the text; handled tags nested in them are still formatted. Main thread
// only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/text/markup/tag_generator.h"

namespace qv::QuorvanUI {

class CustomTextFormatter {
 public:
  // The text that stands for a tag.
  using TagFormatter = std::function<std::u16string(TagInfo&)>;

  // Appends a formatter to the tag name's list (formatters of one name run in this order).
  void AddTagFormatter(const std::u16string& tagName, TagFormatter formatter);
  // The formatted text; the top-level tags kept are appended to `outTags` when given.
  std::u16string Format(std::u16string_view text, std::vector<TagInfo::Ptr>* outTags);
  // Removes the tags without formatters from `list`, promoting their nested tags in their place.
  void FilteUnusedTags(std::vector<TagInfo::Ptr>& list, TagInfo* owner) const;
  // `raw` with every tag of `tags` replaced by its formatters' output and its formatted content.
  std::u16string FormatByTags(std::u16string_view raw, const std::vector<TagInfo::Ptr>& tags);

 private:
  std::map<std::u16string, std::vector<TagFormatter>> _formatters;
  TagGenerator generator_;
};

}  // namespace qv::QuorvanUI

/*
 * Rewrites marked-up text in three steps: the generator parses a tree of tags, tags without a
 * formatter are dissolved into their parents, and the remaining tree is replaced level by level.
 * The tags are shared, so the positions and output written during formatting also show in those
 * handed out through outTags.
 */
#include "ui/text/markup/custom_text_formatter.h"

#include <algorithm>

namespace qv::QuorvanUI {

void CustomTextFormatter::AddTagFormatter(const std::u16string& tagName, TagFormatter formatter) {
  _formatters[tagName].push_back(std::move(formatter));
}

std::u16string CustomTextFormatter::Format(std::u16string_view text, std::vector<TagInfo::Ptr>* outTags) {
  std::vector<TagInfo::Ptr> tags;
  generator_.FetchTagsV2(text, tags);
  FilteUnusedTags(tags, nullptr);
  if (outTags != nullptr) outTags->insert(outTags->end(), tags.begin(), tags.end());
  if (tags.empty()) return std::u16string(text);
  return FormatByTags(text, tags);
}

void CustomTextFormatter::FilteUnusedTags(std::vector<TagInfo::Ptr>& list, TagInfo* owner) const {
  size_t i = 0;
  while (i < list.size()) {
    const TagInfo::Ptr tag = list[i];
    if (_formatters.count(tag->tagName) != 0) {
      FilteUnusedTags(tag->subTags, tag.get());
      ++i;
      continue;
    }
    // Its markup stays in the text; its children take its place, in the parent's coordinates.
    std::vector<TagInfo::Ptr> children = std::move(tag->subTags);
    tag->subTags.clear();
    for (const TagInfo::Ptr& child : children) {
      // A child's index counts from its parent's content, so it is rebased one level up. In
      // "ab<b><Image=x/></b>" the <b> starts at 2 with content offset 3, and the image moves from
      // 0 to 5.
      child->localStartCharIndex += tag->localStartCharIndex + tag->contentOffset;
      child->_parent = owner;
    }
    // The index i stays put, so the promoted children are tested next and may be dissolved in
    // turn.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), children.begin(), children.end());
  }
}

std::u16string CustomTextFormatter::FormatByTags(std::u16string_view raw, const std::vector<TagInfo::Ptr>& tags) {
  if (tags.empty()) return std::u16string(raw);
  std::u16string out;
  size_t cursor = 0;
  for (const TagInfo::Ptr& tag : tags) {
    // Indices come from the parse of this very text; clamping only guards against a caller's
    // hand-made tags.
    const size_t start = std::clamp(static_cast<size_t>(std::max(tag->localStartCharIndex, 0)), cursor, raw.size());
    out.append(raw.substr(cursor, start - cursor));
    cursor = start;
    tag->formatedPositionIndex = static_cast<int>(out.size());
    std::u16string piece;
    if (const auto it = _formatters.find(tag->tagName); it != _formatters.end())
      for (const TagFormatter& formatter : it->second) piece += formatter(*tag);
    // Nested indices count from the content, hence the recursion on it; a nested
    // formatedPositionIndex likewise counts from the start of the formatted content, not of the
    // whole text.
    if (tag->content && !tag->content->empty()) piece += FormatByTags(*tag->content, tag->subTags);
    out += piece;
    tag->formatedContent = std::move(piece);
    // A tag whose end was not found has length 0: its formatter's output goes in and its markup
    // follows as plain text.
    cursor = std::min(raw.size(), cursor + static_cast<size_t>(std::max(tag->length, 0)));
  }
  out.append(raw.substr(cursor));
  return out;
}

}  // namespace qv::QuorvanUI

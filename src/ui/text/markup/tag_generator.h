// Parses custom markup into a tree of tags. The syntax: "<" name ["=" value] {" " param "=" value}
// then ">" (content follows, ended by "</" name ">") or "/>"; values may be quoted to hold spaces;
// inside a tag's content a nested tag's value runs to the next space ("<Link=x >"). Every parse
// ends, in time linear in the text: a parse error (a missing close, a missing end, a mismatched
// end, a repeated parameter) stops it and keeps the tags found before it. A text yields at most
// kMaxTags tags nested at most kMaxDepth deep; the parse stops there too (logged), so a player's
// text cannot make unbounded work or inline objects. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/text/markup/tag_info.h"

namespace qv::QuorvanUI {

class TagGenerator {
 public:
  using TagInfo = QuorvanUI::TagInfo;

  static constexpr int kMaxTags = 128;
  static constexpr int kMaxDepth = 16;

  // Parses `text` into `tags` (appending); the error that ended the parse, if any, is logged.
  // True when `tags` is not empty afterwards.
  bool FetchTagsV2(std::u16string_view text, std::vector<TagInfo::Ptr>& tags);
  // Parses into the generator's own list and returns it.
  const std::vector<TagInfo::Ptr>& FetchTagsV2(std::u16string_view text);

  // The URL unescape of tag values: %XX escapes as UTF-8 bytes ("+" is a space); an escape that
  // is not two hexadecimal digits stays as written.
  static std::u16string UnescapeUrl(std::u16string_view value);

 private:
  std::vector<TagInfo::Ptr> _resutTags;
};

}  // namespace qv::QuorvanUI

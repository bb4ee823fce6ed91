// One tag of a rich text with custom markup ("<Image=icon width=20/>", "<Link=u>text</Link>"):
// where it stands in the text of its level, its value and parameters, its nested tags, and what
// formatting made of it. Indices and lengths are UTF-16 code units. A tag owns its nested tags;
// the parent link is a plain back pointer, valid while the parent lives. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv::QuorvanUI {

class TagGenerator;
class CustomTextFormatter;

class TagInfo {
 public:
  using Ptr = std::shared_ptr<TagInfo>;

  std::u16string tagName;
  // The part after "=" in the opening tag, URL-decoded; none when the tag has no value.
  std::optional<std::u16string> tagValue;
  // Index of the tag's "<" in the text of its level (the parent's content for a nested tag).
  int localStartCharIndex = 0;
  // From the "<" to the end of the closing tag (or of "/>"); 0 while the end is not found.
  int length = 0;
  // From the "<" to the first character of the content.
  int contentOffset = 0;
  // The raw text between the opening and the closing tag; none for a self-closing tag or one
  // whose end was not found.
  std::optional<std::u16string> content;
  std::u16string formatedContent;
  // Index in the formatted text of the level where the tag's output begins; -1 until formatted.
  int formatedPositionIndex = -1;
  // Set by a formatter that emitted a quad placeholder.
  bool quad = false;
  std::vector<Ptr> subTags;
  std::map<std::u16string, std::u16string> parameters;
  bool isEnd = false;

  TagInfo* parent() const { return _parent; }
  // The tag's index in the whole source text.
  int globalCharIndex() const;

  // The parameter's value, or none.
  std::optional<std::u16string> TryGet(const std::u16string& key) const;
  std::optional<std::u16string> GetValue(const std::u16string& key) const { return TryGet(key); }
  // Parameter "text" (empty when absent); setting adds it when absent.
  std::u16string text() const;
  void set_text(const std::u16string& value);
  void SetValue(const std::u16string& key, const std::u16string& value);
  // Parameter "width" / "height" as a decimal number: 0 when absent, and 0 (logged) when it is
  // not a finite number, so that a bad value in a player's text never blocks the whole text.
  float width() const;
  void set_width(float value);
  float height() const;
  void set_height(float value);
  void AddChild(const Ptr& child);
  void RemoveChild(const Ptr& child);

 private:
  friend class TagGenerator;
  friend class CustomTextFormatter;
  float Number(const std::u16string& key) const;
  void SetNumber(const std::u16string& key, float value);

  TagInfo* _parent = nullptr;
};

// A number in its shortest general form, invariant ("0.6666667", "30"), as quads and parameters
// write them.
std::u16string FormatNumber(float value);

}  // namespace qv::QuorvanUI

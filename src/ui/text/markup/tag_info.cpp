/*
 * Keeps one node of the tag tree: its position relative to the parent, its links to parent and
 * children, and its parameters. Parameters are stored as text, and sizes are converted on each
 * read and write, so a changed parameter takes effect at the next read.
 */
#include "ui/text/markup/tag_info.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/ui/text/unicode/utf16.h"
#include "services/logging/qv_debug.h"

namespace qv::QuorvanUI {

int TagInfo::globalCharIndex() const {
  int index = localStartCharIndex;
  // Each ancestor adds its own start and the length of its opening tag: a child at 3 in a parent
  // at 4 with content offset 8 stands at 15.
  for (const TagInfo* p = _parent; p != nullptr; p = p->_parent) index += p->localStartCharIndex + p->contentOffset;
  return index;
}

std::optional<std::u16string> TagInfo::TryGet(const std::u16string& key) const {
  const auto it = parameters.find(key);
  if (it == parameters.end()) return std::nullopt;
  return it->second;
}

std::u16string TagInfo::text() const { return TryGet(u"text").value_or(u""); }

void TagInfo::set_text(const std::u16string& value) { SetValue(u"text", value); }

void TagInfo::SetValue(const std::u16string& key, const std::u16string& value) { parameters[key] = value; }

float TagInfo::Number(const std::u16string& key) const {
  const auto value = TryGet(key);
  if (!value) return 0;
  const std::string text = engine::utf16::ToUtf8(*value);
  float out = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be consumed, so "20px" is refused; from_chars accepts "inf" and "nan",
  // which the finite test rejects.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(out)) {
    QVDebug::LogWarning("tag <" + engine::utf16::ToUtf8(tagName) + ">: " + engine::utf16::ToUtf8(key) + " \"" + text +
                        "\" is not a number, 0 is used");
    return 0;
  }
  return out;
}

void TagInfo::SetNumber(const std::u16string& key, float value) { parameters[key] = FormatNumber(value); }

float TagInfo::width() const { return Number(u"width"); }
void TagInfo::set_width(float value) { SetNumber(u"width", value); }
float TagInfo::height() const { return Number(u"height"); }
void TagInfo::set_height(float value) { SetNumber(u"height", value); }

// The child's localStartCharIndex must already count from this tag's content; it is not adjusted
// here, nor is the child taken from a former parent.
void TagInfo::AddChild(const Ptr& child) {
  subTags.push_back(child);
  child->_parent = this;
}

void TagInfo::RemoveChild(const Ptr& child) {
  // Matches the same object, not equal contents; a tag that is no direct child keeps its parent
  // link.
  const auto it = std::find(subTags.begin(), subTags.end(), child);
  if (it == subTags.end()) return;
  (*it)->_parent = nullptr;
  subTags.erase(it);
}

std::u16string FormatNumber(float value) {
  // Seven significant digits, as single floats print in their general form.
  char buffer[32];
  // Trailing zeros are dropped: 30 gives "30". Seven digits need not restore exactly the same
  // float when read back.
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return engine::utf16::FromUtf8(buffer);
}

}  // namespace qv::QuorvanUI

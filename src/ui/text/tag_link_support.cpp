/*
 * Turns the Link tags of a laid-out text into character spans and maps a screen point back to one
 * of them. Each layout empties the span list and then adds one span per tag. The pointer handlers
 * all go through Hit, which tests the point against the characters of those spans, so they depend
 * on the layout having run. A press stores its link, and a click is raised only on a link equal to
 * the stored one.
 */
#include "ui/text/tag_link_support.h"

#include "engine/ui/canvas/rect_transform_utility.h"
#include "engine/ui/rect/rect_transform.h"

namespace qv::QuorvanUI {

namespace {
// Compared by value, since every layout rebuilds the spans: a press still matches after a new
// layout if range and url are unchanged.
bool SameLink(const TagLinkSupport::HyperLinkInfo& a, const TagLinkSupport::HyperLinkInfo& b) {
  return a.startIndex == b.startIndex && a.endIndex == b.endIndex && a.url == b.url;
}
}  // namespace

std::u16string TagLinkSupport::OnTagFormatter(TagInfo& tag) { return tag.content ? u"" : tag.tagValue.value_or(u""); }

void TagLinkSupport::OnTagLayout(TagInfo& tag, engine::Vector2) {
  // Content of 4 code units placed at index 5 gives the span [5, 9).
  _linkTags.push_back({tag.formatedPositionIndex,
                       tag.formatedPositionIndex + static_cast<int>(tag.formatedContent.size()),
                       tag.tagValue.value_or(u"")});
}

bool TagLinkSupport::TryTouchHyperlink(const engine::PointerEventData& eventData, HyperLinkInfo& link, int& charIndex) {
  engine::Text* text = tagText() ? tagText()->uiText() : nullptr;
  if (text == nullptr) return false;
  engine::RectTransform* rt = text->rectTransform();
  engine::Vector2 local;
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, eventData.position,
                                                                        eventData.pressEventCamera(), local)) {
    return false;
  }
  const engine::TextGenerator& generator = text->cachedTextGenerator();
  const engine::Rect extents = generator.rectExtents();
  // Both extents are divisors below, so an empty text area counts as a miss.
  if (extents.width <= 0 || extents.height <= 0) return false;
  const engine::Rect rect = rt->rect();
  // Scales generator coordinates to the rectangle: a rect 200 wide over extents of 100 gives sx =
  // 2.
  const float sx = rect.width / extents.width, sy = rect.height / extents.height;
  const auto& chars = generator.characters();
  const auto& lines = generator.lines();
  for (const HyperLinkInfo& candidate : _linkTags) {
    // Both bounds keep i inside the generated characters, even where a span reaches past them.
    for (int i = std::max(candidate.startIndex, 0); i < candidate.endIndex && i < generator.characterCount(); ++i) {
      const engine::UICharInfo& c = chars[static_cast<size_t>(i)];
      // The line that holds it: the last whose first character is not after it.
      float h = 0;
      for (const engine::UILineInfo& line : lines) {
        if (line.startCharIdx > i) break;
        h = static_cast<float>(line.height);
      }
      // The cursor marks the top of the character, so the box extends downwards: y 50 with height
      // 20 at scale 1 covers 30 up to, but not including, 50.
      const engine::Rect hit{sx * c.cursorPos.x, sy * c.cursorPos.y - sy * h, sx * c.charWidth, sy * h};
      if (local.x >= hit.x && local.x < hit.x + hit.width && local.y >= hit.y && local.y < hit.y + hit.height) {
        link = candidate;
        charIndex = i;
        return true;
      }
    }
  }
  return false;
}

bool TagLinkSupport::Hit(const engine::PointerEventData& eventData, HyperClickEventData& out) {
  int index = 0;
  if (!TryTouchHyperlink(eventData, out.linkInfo, index)) return false;
  const std::u16string& shown = tagText()->uiText()->text16();
  // An index past the end of the shown text yields a zero character; the hit still counts.
  out.charValue = static_cast<size_t>(index) < shown.size() ? shown[static_cast<size_t>(index)] : u'\0';
  return true;
}

void TagLinkSupport::OnPointerDown(engine::PointerEventData& eventData) {
  HyperClickEventData data;
  if (!Hit(eventData, data)) return;
  _pressedLink = data.linkInfo;
  onDown_.Invoke(data);
}

void TagLinkSupport::OnPointerUp(engine::PointerEventData& eventData) {
  HyperClickEventData data;
  if (Hit(eventData, data)) onUp_.Invoke(data);
}

void TagLinkSupport::OnPointerClick(engine::PointerEventData& eventData) {
  HyperClickEventData data;
  if (!Hit(eventData, data) || !_pressedLink || !SameLink(*_pressedLink, data.linkInfo)) return;
  // Cleared before the listeners run, so one press gives at most one click event.
  _pressedLink.reset();
  onClick_.Invoke(data);
}

void TagLinkSupport::OnDestroy() {
  TagSupport::OnDestroy();
  onDown_.RemoveAllListeners();
  onUp_.RemoveAllListeners();
  onClick_.RemoveAllListeners();
}

}  // namespace qv::QuorvanUI

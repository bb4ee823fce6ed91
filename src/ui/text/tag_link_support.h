// Touchable links of a rich text: <Link=url>text</Link> shows its content (a self-closing link,
// or one whose end is missing, shows its url) and records the span it covers after each layout.
// A press, release or click on the object is tested against the characters of each span; a hit
// raises onDown, onUp or onClick (the click only on the link that took the press). Main thread
// only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine_event.h"
#include "engine/ui/eventsystem/event_data.h"
#include "engine/ui/eventsystem/event_interfaces.h"
#include "ui/text/tag_support.h"

namespace qv::QuorvanUI {

class TagLinkSupport : public TagSupport,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerClickHandler {
 public:
  // A link's span in the formatted text: [startIndex, endIndex).
  struct HyperLinkInfo {
    int startIndex = 0;
    int endIndex = 0;
    std::u16string url;
  };
  // What a touch hit: the character touched and its link.
  struct HyperClickEventData {
    char16_t charValue = 0;
    HyperLinkInfo linkInfo;
  };
  using HyperTouchEvent = engine::EngineEvent<const HyperClickEventData&>;

  HyperTouchEvent& onDown() { return onDown_; }
  HyperTouchEvent& onUp() { return onUp_; }
  HyperTouchEvent& onClick() { return onClick_; }
  const std::vector<HyperLinkInfo>& links() const { return _linkTags; }

  // The link and character index under a screen point of `eventData`, or none.
  bool TryTouchHyperlink(const engine::PointerEventData& eventData, HyperLinkInfo& link, int& charIndex);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnDestroy() override;

 protected:
  const char16_t* tagName() const override { return u"Link"; }
  std::u16string OnTagFormatter(TagInfo& tag) override;
  void OnTagLayout(TagInfo& tag, engine::Vector2 position) override;
  void OnGenerateBegin() override { _linkTags.clear(); }

 private:
  // The event data of a hit, or false.
  bool Hit(const engine::PointerEventData& eventData, HyperClickEventData& out);

  std::vector<HyperLinkInfo> _linkTags;
  HyperTouchEvent onDown_, onUp_, onClick_;
  std::optional<HyperLinkInfo> _pressedLink;
};

}  // namespace qv::QuorvanUI

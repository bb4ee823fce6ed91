// The pointer relay: forwards press, release and click on its object to its callbacks while it
// is touchable, and remembers a press whose release it has not delivered yet, so that an owner
// can deliver that release itself (NotifyUp). Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/eventsystem/event_interfaces.h"
#include "ui/widgets/pointer_callbacks.h"

namespace qv::QuorvanUI {

// The click, press and release receiver roles together.
class UIPointerInterface : public engine::IPointerClickHandler,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler {
 protected:
  ~UIPointerInterface() = default;
};

class UIPointerTouch : public engine::Behaviour, public UIPointerInterface {
 public:
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  // Delivers a release the component did not receive: only while a press is pending, whatever
  // isTouchAble says.
  void NotifyUp(const engine::PointerEventData& eventData);
  void OnDestroy() override;

  bool isDown() const { return _isDown; }

  bool isTouchAble = true;
  // Code may add listeners to these (PointerEventCallback::Combine).
  PointerEventCallback onClick;
  PointerEventCallback onDown;
  PointerEventCallback onUp;

 private:
  bool _isDown = false;
};

}  // namespace qv::QuorvanUI

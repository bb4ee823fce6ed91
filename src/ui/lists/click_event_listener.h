// Press, release and click handlers on one object, for the loop list's scroll bar: the list
// holds its snapping while the bar is pressed and checks again when it is let go. Missing
// handlers are skipped. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/ui/eventsystem/event_data.h"
#include "engine/ui/eventsystem/event_interfaces.h"
#include "services/queue/callback.h"

namespace qv {

class ClickEventListener : public engine::Behaviour,
                           public engine::IPointerClickHandler,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler {
 public:
  // Handlers receive the listener's own object.
  using Handler = Callback<void(engine::GameObject*)>;

  // The object's listener, added when it has none.
  static ClickEventListener* Get(engine::GameObject* obj) { return obj->GetOrAddComponent<ClickEventListener>(); }

  void SetClickEventHandler(Handler handler) { mClickedHandler = std::move(handler); }
  void SetDoubleClickEventHandler(Handler handler) { mDoubleClickedHandler = std::move(handler); }
  void SetPointerDownHandler(Handler handler) { mOnPointerDownHandler = std::move(handler); }
  void SetPointerUpHandler(Handler handler) { mOnPointerUpHandler = std::move(handler); }
  // Between a press and its release.
  bool IsPressed() const { return mIsPressed; }

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnDestroy() override;

 private:
  Handler mClickedHandler;
  Handler mDoubleClickedHandler;
  Handler mOnPointerDownHandler;
  Handler mOnPointerUpHandler;
  bool mIsPressed = false;
};

}  // namespace qv

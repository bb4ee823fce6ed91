// The common button: the toolkit's button joined with the pointer relay on one object, with
// press and release events, a click callback and an enable switch that reports its changes.
// UICreater makes such a button from scratch. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine_event.h"
#include "engine/ui/controls/button.h"
#include "services/queue/callback.h"
#include "ui/widgets/ui_pointer_touch.h"

namespace qv::QuorvanUI {

class UICommonButton : public engine::Behaviour {
 public:
  using EnableChange = Callback<void(bool)>;

  // Connects the relay's press and release and the button's click.
  void Awake() override;
  void OnDestroy() override;

  engine::Button* button();
  UIPointerTouch* pointerTouch();

  // The button's click event (null without a button).
  engine::Button::ButtonClickedEvent* onClick();
  void AddClickEvent(std::function<void()> listener);
  // Replaces the click callback.
  void SetClickEvent(Action action) { _action = std::move(action); }
  // The button's interactable flag; a write sets it and the relay's touch switch, then calls
  // eventOnEnableChange, also when the value did not change.
  bool buttonEnabled();
  void set_buttonEnabled(bool enabled);
  // Delivers a release the relay did not receive.
  void NotifyUp(const engine::PointerEventData& eventData);

  engine::EngineEvent<> onDown;
  engine::EngineEvent<> onUp;
  // The two events as the type registry reads them.
  engine::EngineEvent<>& onDownEvent() { return onDown; }
  engine::EngineEvent<>& onUpEvent() { return onUp; }
  // Code adds listeners (EnableChange::Combine).
  EnableChange eventOnEnableChange;

 private:
  Action _action;
  engine::Ref<engine::Button> _button;
  engine::Ref<UIPointerTouch> _pointerTouch;
};

class UICreater {
 public:
  // A new object with the toolkit's default button (no sprites), the relay and a common button.
  static UICommonButton* CreateButton();
};

}  // namespace qv::QuorvanUI

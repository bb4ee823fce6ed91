/*
 * Links the relay's pointer callbacks and the toolkit button's click to this component's own
 * events and click callback. Awake attaches the links, and OnDestroy empties the click event, both
 * pointer events and the callback. The two sibling components are looked up on first use and kept;
 * where one is missing, the steps that need it are skipped.
 */
#include "ui/widgets/ui_common_button.h"

#include "engine/core/gameobject.h"
#include "engine/ui/images/image.h"
#include "engine/ui/rect/rect_transform.h"

namespace qv::QuorvanUI {

engine::Button* UICommonButton::button() {
  // A failed lookup is not remembered, so a button added later is still found.
  if (!_button) _button = gameObject()->GetComponent<engine::Button>();
  return _button.get();
}

UIPointerTouch* UICommonButton::pointerTouch() {
  if (!_pointerTouch) _pointerTouch = gameObject()->GetComponent<UIPointerTouch>();
  return _pointerTouch.get();
}

void UICommonButton::Awake() {
  engine::Ref<UICommonButton> self(this);
  if (UIPointerTouch* touch = pointerTouch()) {
    // Combine keeps what was already set on the relay; a plain assignment would drop it.
    touch->onDown = PointerEventCallback::Combine(touch->onDown, [self](const engine::PointerEventData&) {
      if (UICommonButton* me = self.get()) me->onDown.Invoke();
    });
    touch->onUp = PointerEventCallback::Combine(touch->onUp, [self](const engine::PointerEventData&) {
      if (UICommonButton* me = self.get()) me->onUp.Invoke();
    });
  }
  // The listener reads _action at click time, so SetClickEvent can replace the callback without
  // touching the click event.
  AddClickEvent([self] {
    UICommonButton* me = self.get();
    if (me == nullptr || !me->_action) return;
    // The copy stays alive while it runs, even if the callback replaces or clears _action.
    const Action keep = me->_action;
    keep();
  });
}

engine::Button::ButtonClickedEvent* UICommonButton::onClick() {
  engine::Button* b = button();
  return b != nullptr ? &b->onClick() : nullptr;
}

void UICommonButton::AddClickEvent(std::function<void()> listener) {
  if (engine::Button::ButtonClickedEvent* click = onClick()) click->AddListener(std::move(listener));
}

bool UICommonButton::buttonEnabled() {
  engine::Button* b = button();
  return b != nullptr && b->interactable();
}

void UICommonButton::set_buttonEnabled(bool enabled) {
  if (engine::Button* b = button()) b->set_interactable(enabled);
  if (UIPointerTouch* touch = pointerTouch()) touch->isTouchAble = enabled;
  // Called last, so listeners find both switches already set, and through a copy, so that they may
  // change eventOnEnableChange meanwhile.
  if (const EnableChange keep = eventOnEnableChange) keep(enabled);
}

void UICommonButton::NotifyUp(const engine::PointerEventData& eventData) {
  if (UIPointerTouch* touch = pointerTouch()) touch->NotifyUp(eventData);
}

void UICommonButton::OnDestroy() {
  // Empties the whole click event, including listeners added from outside.
  if (engine::Button::ButtonClickedEvent* click = onClick()) click->RemoveAllListeners();
  onDown.RemoveAllListeners();
  onUp.RemoveAllListeners();
  _action = nullptr;
}

UICommonButton* UICreater::CreateButton() {
  engine::GameObject* go = engine::GameObject::Create("Button");
  go->AddComponent<engine::RectTransform>()->set_sizeDelta({160, 30});
  go->AddComponent<engine::Image>();
  go->AddComponent<engine::Button>();
  go->AddComponent<UIPointerTouch>();
  // Added last, because its Awake connects only the button and relay it finds on the object.
  return go->AddComponent<UICommonButton>();
}

}  // namespace qv::QuorvanUI

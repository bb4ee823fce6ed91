/*
 * Connects press and release events to the highlight of a skeletal animation. Awake registers two
 * listeners that both go through SetHighLight, which checks the button on each call. The button
 * and the animation are looked up on first use and kept, and a failed lookup is tried again next
 * time.
 */
#include "ui/widgets/ui_spine_high_light.h"

#include "engine/core/gameobject.h"

namespace qv::QuorvanUI {

engine::Button* UISpineHighLight::button() {
  if (!_button) _button = gameObject()->GetComponent<engine::Button>();
  return _button.get();
}

SpineUIHelper* UISpineHighLight::targetSpine() {
  if (!_targetSpine) {
    SpineUIHelper* own = gameObject()->GetComponent<SpineUIHelper>();
    _targetSpine = own != nullptr ? own : gameObject()->GetComponentInChildren<SpineUIHelper>(true);
  }
  return _targetSpine.get();
}

void UISpineHighLight::Awake() {
  _eventTrigger = gameObject()->GetOrAddComponent<UIPressEvent>();
  // The listeners hold this reference and test it when they run, so an event arriving after this
  // component is destroyed does nothing.
  engine::Ref<UISpineHighLight> self(this);
  _eventTrigger->AddUIEventListener(UIEventType::OnPressDown, [self] {
    if (UISpineHighLight* me = self.get()) me->SetHighLight(true);
  });
  _eventTrigger->AddUIEventListener(UIEventType::OnPressUp, [self] {
    if (UISpineHighLight* me = self.get()) me->SetHighLight(false);
  });
}

void UISpineHighLight::SetHighLight(bool on) {
  engine::Button* b = button();
  if (b == nullptr || !b->interactable()) return;
  if (SpineUIHelper* spine = targetSpine()) spine->SetSpineHighLight(on);
}

void UISpineHighLight::Reset() {
  if (SpineUIHelper* spine = targetSpine()) spine->SetSpineHighLight(false);
  if (engine::Button* b = button()) b->set_transition(engine::Selectable::Transition::None);
}

}  // namespace qv::QuorvanUI

#include "ui/widgets/ui_high_light_button.h"

#include "engine/core/gameobject.h"
#include "ui/widgets/effect_group_access.h"

namespace qv::QuorvanUI {

engine::Button* UIHighLightButton::button() {
  if (!_button) _button = gameObject()->GetComponent<engine::Button>();
  return _button.get();
}

engine::Behaviour* UIHighLightButton::effect() {
  const EffectGroupAccess& access = EffectGroupAccess::current();
  if (!_effect && target) _effect = access.Find(*target);
  return _effect ? _effect.get() : access.Find(*gameObject());
}

void UIHighLightButton::Awake() {
  if (!target) target = gameObject();
  if (engine::Button* b = button()) b->set_transition(engine::Selectable::Transition::None);
  const EffectGroupAccess& access = EffectGroupAccess::current();
  if (effect() == nullptr && access.installed()) _effect = access.add(*target);
  _eventTrigger = gameObject()->GetOrAddComponent<UIPressEvent>();
  engine::Ref<UIHighLightButton> self(this);
  _eventTrigger->AddUIEventListener(UIEventType::OnPressDown, [self] {
    if (UIHighLightButton* me = self.get()) me->SetGlow(true);
  });
  _eventTrigger->AddUIEventListener(UIEventType::OnPressUp, [self] {
    if (UIHighLightButton* me = self.get()) me->SetGlow(false);
  });
}

void UIHighLightButton::SetGlow(bool on) {
  engine::Button* b = button();
  if (b == nullptr || !b->interactable()) return;
  if (engine::Behaviour* group = effect()) EffectGroupAccess::current().setGlow(*group, on);
}

void UIHighLightButton::Reset() {
  if (engine::Behaviour* group = effect()) EffectGroupAccess::current().setGrey(*group, false);
  if (engine::Button* b = button()) b->set_transition(engine::Selectable::Transition::None);
}

}  // namespace qv::QuorvanUI

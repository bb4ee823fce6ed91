/*
 * Turns press and release on the own object into glow on and off for an effect group. Awake
 * settles the target and the group before it registers the listeners, and SetGlow fetches button
 * and group again at each event, so it follows their current state.
 */
#include "ui/widgets/ui_high_light_button.h"

#include "engine/core/gameobject.h"
#include "ui/effects/ui_effect_group.h"

namespace qv::QuorvanUI {

engine::Button* UIHighLightButton::button() {
  if (!_button) _button = gameObject()->GetComponent<engine::Button>();
  return _button.get();
}

UIEffectGroup* UIHighLightButton::effect() {
  if (!_effect && target) _effect = target->GetComponent<UIEffectGroup>();
  // The fallback is not stored, so a group added to the target later takes over.
  return _effect ? _effect.get() : gameObject()->GetComponent<UIEffectGroup>();
}

void UIHighLightButton::Awake() {
  if (!target) target = gameObject();
  if (engine::Button* b = button()) b->set_transition(engine::Selectable::Transition::None);
  // Reached only when neither the target nor the own object has a group; the new one is stored at
  // once.
  if (effect() == nullptr) _effect = target->AddComponent<UIEffectGroup>();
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
  // The interactable flag is tested at release as well as at press.
  if (b == nullptr || !b->interactable()) return;
  if (UIEffectGroup* group = effect()) group->set_enableGlow(on);
}

void UIHighLightButton::Reset() {
  if (UIEffectGroup* group = effect()) group->set_enableGrey(false);
  if (engine::Button* b = button()) b->set_transition(engine::Selectable::Transition::None);
}

}  // namespace qv::QuorvanUI

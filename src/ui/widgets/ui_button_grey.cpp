/*
 * Appends a listener to the common button's enable-change callback, and each report sets the grey
 * to the opposite of the reported flag. Awake itself does not read the button's current state.
 */
#include "ui/widgets/ui_button_grey.h"

#include "engine/core/gameobject.h"
#include "ui/effects/ui_effect_group.h"
#include "ui/widgets/ui_common_button.h"

namespace qv::QuorvanUI {

UIEffectGroup* UIButtonGrey::effectGroup() {
  if (!_effectGroup) _effectGroup = gameObject()->GetOrAddComponent<UIEffectGroup>();
  return _effectGroup.get();
}

void UIButtonGrey::Awake() {
  auto* button = gameObject()->GetComponent<UICommonButton>();
  if (button == nullptr) return;
  // The callback is held by the button, so it reaches this component through a Ref and does
  // nothing once that yields null.
  engine::Ref<UIButtonGrey> self(this);
  button->eventOnEnableChange =
      UICommonButton::EnableChange::Combine(button->eventOnEnableChange, [self](bool enabled) {
        UIButtonGrey* me = self.get();
        UIEffectGroup* group = me != nullptr ? me->effectGroup() : nullptr;
        if (group != nullptr) group->set_enableGrey(!enabled);
      });
}

}  // namespace qv::QuorvanUI

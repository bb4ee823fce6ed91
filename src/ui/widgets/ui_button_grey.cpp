#include "ui/widgets/ui_button_grey.h"

#include "engine/core/gameobject.h"
#include "ui/widgets/effect_group_access.h"
#include "ui/widgets/ui_common_button.h"

namespace qv::QuorvanUI {

engine::Behaviour* UIButtonGrey::effectGroup() {
  if (!_effectGroup) _effectGroup = EffectGroupAccess::current().FindOrAdd(*gameObject());
  return _effectGroup.get();
}

void UIButtonGrey::Awake() {
  auto* button = gameObject()->GetComponent<UICommonButton>();
  if (button == nullptr) return;
  engine::Ref<UIButtonGrey> self(this);
  button->eventOnEnableChange =
      UICommonButton::EnableChange::Combine(button->eventOnEnableChange, [self](bool enabled) {
        UIButtonGrey* me = self.get();
        engine::Behaviour* group = me != nullptr ? me->effectGroup() : nullptr;
        if (group != nullptr) EffectGroupAccess::current().setGrey(*group, !enabled);
      });
}

}  // namespace qv::QuorvanUI

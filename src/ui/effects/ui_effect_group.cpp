/*
 * Passes state down by marking, not by writing into effects: each effect reads its group's flags
 * when its material is rebuilt.
 */
#include "ui/effects/ui_effect_group.h"

#include <vector>

#include "engine/core/gameobject.h"
#include "ui/effects/ui_effect.h"

namespace qv {

void UIEffectGroup::DirtyEffects() {
  std::vector<UIEffect*> effects;
  gameObject()->GetComponentsInChildren(effects);
  for (UIEffect* effect : effects) effect->SetDirty();
}

template <class V>
void UIEffectGroup::Propagate(void (UIEffectGroup::*set)(V), V value) {
  DirtyEffects();
  if (!syncAllChildGroup) return;
  // This group is among them; its setter sees no change and stops there.
  std::vector<UIEffectGroup*> groups;
  gameObject()->GetComponentsInChildren(groups);
  for (UIEffectGroup* group : groups) (group->*set)(value);
}

void UIEffectGroup::set_enableGrey(bool on) {
  if (on == _enableGrey) return;
  // Has to be stored before Propagate: syncing calls this setter again on this same group, and
  // without the new value in place it would recurse without end. The other setters keep this order
  // too.
  _enableGrey = on;
  Propagate(&UIEffectGroup::set_enableGrey, on);
}

void UIEffectGroup::set_enableGlow(bool on) {
  if (on == _enableGlow) return;
  _enableGlow = on;
  Propagate(&UIEffectGroup::set_enableGlow, on);
}

void UIEffectGroup::set_glowFactor(float value) {
  if (value == _glowFactor) return;
  _glowFactor = value;
  Propagate(&UIEffectGroup::set_glowFactor, value);
}

}  // namespace qv

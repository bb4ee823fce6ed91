// Drives every UIEffect on its object and below: a button greys or glows with its icon and
// label at once. Each setter acts only on a change: the effects below (on active objects) are
// marked dirty, and with syncAllChildGroup set, every group below takes the same value through
// its own setter, so syncing cascades. Enabling or disabling the group marks its effects
// dirty as well. Main thread only.
#pragma once

#include "engine/core/component.h"

namespace qv {

class UIEffectGroup : public engine::Behaviour {
 public:
  bool enableGrey() const { return _enableGrey; }
  void set_enableGrey(bool on);
  bool enableGlow() const { return _enableGlow; }
  void set_enableGlow(bool on);
  // The glow the driven effects use when syncAllChildGlowFactor is set.
  float glowFactor() const { return _glowFactor; }
  void set_glowFactor(float value);

  // Push changes to the groups below.
  bool syncAllChildGroup = false;
  // The driven effects take glowFactor instead of their own glow.
  bool syncAllChildGlowFactor = false;

  void OnEnable() override { DirtyEffects(); }
  void OnDisable() override { DirtyEffects(); }

 private:
  void DirtyEffects();
  // After a change: the effects below, then (when syncing) the groups below through `set`.
  template <class V>
  void Propagate(void (UIEffectGroup::*set)(V), V value);

  bool _enableGrey = false;
  bool _enableGlow = false;
  float _glowFactor = 1.3f;
};

}  // namespace qv

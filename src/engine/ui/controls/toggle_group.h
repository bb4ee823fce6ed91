// A toggle group: of its toggles at most one is on, and exactly one when switching off is not
// allowed (the first one is turned on when none is). Toggles join and leave it themselves
// (Toggle::set_group). Main thread only.
#pragma once

#include <vector>

#include "engine/ui/rect/ui_behaviour.h"

namespace engine {

class Toggle;

class ToggleGroup : public UIBehaviour {
 public:
  bool allowSwitchOff() const { return allow_switch_off_; }
  void set_allowSwitchOff(bool allow) { allow_switch_off_ = allow; }

  // `toggle` came on: the group's other toggles go off (announced when `sendCallback`).
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // Makes the group consistent: one toggle on when switching off is not allowed (the first
  // when none is, the first of them when several are).
  void EnsureValidState();
  bool AnyTogglesOn() const;
  // The toggles that are on, in the order they joined.
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool sendCallback = true);

  void Start() override { EnsureValidState(); }
  void OnEnable() override { EnsureValidState(); }

 private:
  bool allow_switch_off_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine

// A toggle: a selectable that is on or off. A click (or Return while selected) flips it; its
// graphic (the check mark) shows while it is on, fading when the transition is Fade. Setting
// the value announces it through the value-changed event (SetIsOnWithoutNotify does not); a
// toggle in a group turns the group's others off when it comes on, and a group that does not
// allow switching off keeps one toggle on (turning that one off changes and announces
// nothing). Handlers that keep flipping the value are bounded (nested_announcements.h). Main
// thread only.
#pragma once

#include "engine/core/engine_event.h"
#include "engine/ui/controls/nested_announcements.h"
#include "engine/ui/controls/selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  enum class ToggleTransition { None = 0, Fade = 1 };
  class ToggleEvent : public EngineEvent<bool> {};

  ToggleTransition toggleTransition = ToggleTransition::Fade;
  // The graphic shown while on.
  Graphic* graphic() const;
  void set_graphic(Graphic* g);
  ToggleGroup* group() const;
  void set_group(ToggleGroup* group);
  ToggleEvent& onValueChanged() { return on_value_changed_; }

  bool isOn() const { return is_on_; }
  void set_isOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Set(bool on, bool sendCallback);
  void InternalToggle();
  // Shows or hides the check mark (at once when `instant`).
  void PlayEffect(bool instant);
  // Moves the toggle to `group`'s list (leaving its old one); `setMemberValue` stores it too.
  void SetToggleGroup(ToggleGroup* group, bool setMemberValue);

  Ref<Graphic> graphic_;
  Ref<ToggleGroup> group_;
  bool is_on_ = true;
  ToggleEvent on_value_changed_;
  NestedAnnouncements announcements_;
};

}  // namespace engine

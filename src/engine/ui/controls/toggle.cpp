/*
 * Holds an on/off value, shows it by fading a graphic, and cooperates with a ToggleGroup. Clicks
 * and submits pass through InternalToggle to Set, which stores the value, lets the group react,
 * then plays the effect and announces. Membership has two sides: group_ outlasts disabling, while
 * the group's own list drops the toggle in OnDisable and takes it back in OnEnable.
 */
#include "engine/ui/controls/toggle.h"

#include "engine/ui/controls/toggle_group.h"
#include "engine/ui/eventsystem/event_data.h"
#include "engine/ui/graphics/graphic.h"

namespace engine {

namespace {

constexpr float kFadeSeconds = 0.1f;

}  // namespace

Graphic* Toggle::graphic() const { return graphic_.get(); }

void Toggle::set_graphic(Graphic* g) {
  if (g == graphic_.get()) return;
  graphic_ = g;
  PlayEffect(true);
}

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::set_group(ToggleGroup* group) {
  SetToggleGroup(group, true);
  PlayEffect(true);
}

void Toggle::SetToggleGroup(ToggleGroup* group, bool setMemberValue) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  if (setMemberValue) group_ = group;
  // Registering must come before NotifyToggleOn, which rejects a toggle that is not in the list.
  // Rejoining the same group puts the toggle at the end of its order.
  if (group != nullptr && IsActive()) group->RegisterToggle(this);
  if (group != nullptr && is_on_ && IsActive()) group->NotifyToggleOn(this);
}

void Toggle::Set(bool on, bool sendCallback) {
  if (is_on_ == on) return;
  const bool before = is_on_;
  // Stored before the group is asked, because AnyTogglesOn reads this toggle's value too.
  is_on_ = on;
  ToggleGroup* g = group_.get();
  if (g != nullptr && g->isActiveAndEnabled() && IsActive()) {
    // A group that may not be all off keeps its last toggle on.
    if (is_on_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
      is_on_ = true;
      g->NotifyToggleOn(this, sendCallback);
    }
  }
  // Turning off the group's last toggle changes nothing, so nothing is announced.
  if (is_on_ == before) return;
  PlayEffect(toggleTransition == ToggleTransition::None);
  if (sendCallback)
    announcements_.Announce("Toggle \"" + gameObject()->name() + "\"", [this] { on_value_changed_.Invoke(is_on_); });
}

void Toggle::InternalToggle() {
  if (!IsActive() || !IsInteractable()) return;
  set_isOn(!is_on_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (IsLeft(eventData)) InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

void Toggle::PlayEffect(bool instant) {
  if (Graphic* g = graphic_.get()) g->CrossFadeAlpha(is_on_ ? 1.f : 0.f, instant ? 0.f : kFadeSeconds, true);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  SetToggleGroup(group_.get(), false);
  PlayEffect(true);
}

void Toggle::OnDisable() {
  // Leaves the list but keeps group_, so that OnEnable can rejoin.
  SetToggleGroup(nullptr, false);
  Selectable::OnDisable();
}

void Toggle::Start() { PlayEffect(true); }

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

}  // namespace engine

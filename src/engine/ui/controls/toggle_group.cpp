/*
 * Keeps toggles in joining order and turns the others off when one comes on. Toggle::Set calls
 * NotifyToggleOn, which calls Set on the other members; these nested calls end there because the
 * new toggle already counts as on. List entries can become null, so walks over the list skip them.
 */
#include "engine/ui/controls/toggle_group.h"

#include <algorithm>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/ui/controls/toggle.h"

namespace engine {

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end()) {
    Debug::LogError("Toggle \"" + (toggle ? toggle->gameObject()->name() : std::string("?")) +
                    "\" is not part of ToggleGroup \"" + gameObject()->name() + "\"");
    return;
  }
  // A copy: the others' handlers may join or leave the group.
  const std::vector<Ref<Toggle>> toggles = toggles_;
  for (const Ref<Toggle>& t : toggles) {
    if (!t || t.get() == toggle) continue;
    if (sendCallback) {
      t->set_isOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
  if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end()) toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& t : toggles_)
    if (t && t->isOn()) out.push_back(t.get());
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (const Ref<Toggle>& t : toggles_)
    if (t && t->isOn()) return t.get();
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool allowed = allow_switch_off_;
  // Without this, Toggle::Set would switch the last toggle straight back on. The earlier setting
  // returns after the loop, so handlers called meanwhile see switching off allowed.
  allow_switch_off_ = true;
  const std::vector<Ref<Toggle>> toggles = toggles_;
  for (const Ref<Toggle>& t : toggles) {
    if (!t) continue;
    if (sendCallback) {
      t->set_isOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
  allow_switch_off_ = allowed;
}

void ToggleGroup::EnsureValidState() {
  if (!allow_switch_off_ && !AnyTogglesOn()) {
    for (const Ref<Toggle>& t : toggles_) {
      if (!t) continue;
      Toggle* first = t.get();
      first->set_isOn(true);
      // Toggle::Set skips the group when the group or the toggle is inactive; this call turns the
      // others off in that case too.
      NotifyToggleOn(first);
      // Leaving at once also matters because handlers may have changed toggles_, which would
      // invalidate the loop.
      break;
    }
  }
  const std::vector<Toggle*> active = ActiveToggles();
  if (active.size() <= 1) return;
  // The earliest to join stays on: with A, B and C on, B and C go off. Handlers run between these
  // calls and may destroy a later toggle, hence the destroyed test.
  Toggle* keep = active.front();
  for (Toggle* t : active)
    if (t != keep && !t->destroyed()) t->set_isOn(false);
}

}  // namespace engine

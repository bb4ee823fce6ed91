/*
 * Turns pointer, selection and settings changes into one visual state and shows it on the target
 * graphic. Event handlers set a flag and re-evaluate; currentSelectionState ranks the flags, and
 * DoStateTransition maps the result to a tint, a sprite or a trigger for the transition in use.
 * Setters go through OnSetProperty instead, which also runs for a control that is not
 * interactable. OnEnable and OnDisable must stay paired, since they add and remove the raw pointer
 * that the engine's list holds.
 */
#include "engine/ui/controls/selectable.h"

#include <algorithm>

#include "engine/core/component_cast.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/eventsystem/event_data.h"
#include "engine/ui/eventsystem/event_system.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/images/image.h"

namespace engine {

namespace {

struct SelectableList {
  explicit SelectableList(Engine&) {}
  std::vector<Selectable*> list;
};

// Fetched on each call rather than cached, so the result follows whichever engine is current.
SelectableList& List() { return Engine::Current().Module<SelectableList>(); }

}  // namespace

// The reference is to the live list: enabling or disabling a selectable during a loop over it
// changes the vector and can invalidate the loop's iterators.
const std::vector<Selectable*>& Selectable::allSelectablesArray() { return List().list; }

void Selectable::set_transition(Transition t) {
  // An equal value returns early, so assigning the same setting again does not restart a fade or
  // fire a trigger.
  if (t == transition_) return;
  transition_ = t;
  OnSetProperty();
}

void Selectable::set_colors(const ColorBlock& c) {
  if (c == colors_) return;
  colors_ = c;
  OnSetProperty();
}

void Selectable::set_spriteState(const SpriteState& s) {
  if (s == sprite_state_) return;
  sprite_state_ = s;
  OnSetProperty();
}

void Selectable::set_animationTriggers(const AnimationTriggers& t) {
  if (t == animation_triggers_) return;
  animation_triggers_ = t;
  OnSetProperty();
}

Graphic* Selectable::targetGraphic() const { return target_graphic_.get(); }

void Selectable::set_targetGraphic(Graphic* g) {
  if (g == target_graphic_.get()) return;
  target_graphic_ = g;
  OnSetProperty();
}

// Null when there is no target graphic and also when the target is some other kind of graphic.
Image* Selectable::image() const { return dynamic_cast<Image*>(target_graphic_.get()); }

void Selectable::set_image(Image* i) { set_targetGraphic(i); }

IAnimationTriggerReceiver* Selectable::animator() const {
  return FindComponent<IAnimationTriggerReceiver>(*gameObject());
}

void Selectable::set_interactable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  EventSystem* system = EventSystem::current();
  // interactable_ is already false here, so an OnDeselect caused by this call stops in
  // EvaluateAndTransitionToSelectionState; the Disabled look comes from OnSetProperty below.
  if (!on && system != nullptr && system->currentSelectedGameObject() == gameObject())
    system->SetSelectedGameObject(nullptr);
  OnSetProperty();
}

// The order of the tests is the priority. A control that is held down, selected and hovered is
// Pressed; after the release it is Selected, and it becomes Highlighted only once the selection
// has moved elsewhere.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (is_pointer_down_) return SelectionState::Pressed;
  if (has_selection_) return SelectionState::Selected;
  if (is_pointer_inside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Select() {
  EventSystem* system = EventSystem::current();
  // A request made while the event system is already selecting is dropped, not queued.
  if (system == nullptr || system->alreadySelecting()) return;
  system->SetSelectedGameObject(gameObject());
}

bool Selectable::IsLeft(const PointerEventData& eventData) {
  return eventData.button == PointerEventData::InputButton::Left;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (!IsLeft(eventData)) return;
  if (IsInteractable()) {
    // Selecting comes before the press flag is set, so an OnSelect raised here evaluates without
    // the new press, and the evaluation at the end then moves on to Pressed.
    if (EventSystem* system = EventSystem::current()) system->SetSelectedGameObject(gameObject(), &eventData);
  }
  // Set even when the control is not interactable: if it becomes interactable while still held, it
  // shows Pressed.
  is_pointer_down_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (!IsLeft(eventData)) return;
  is_pointer_down_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  is_pointer_inside_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  is_pointer_inside_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
  has_selection_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
  has_selection_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::Awake() {
  // Fills in only a missing target, so one assigned before Awake is kept.
  if (!target_graphic_) target_graphic_ = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  List().list.push_back(this);
  // The group answer, the selection and the press are taken afresh, because they may have changed
  // while the control was disabled and hearing no events.
  groups_allow_interaction_ = CanvasGroup::CombinedInteractable(transform());
  const EventSystem* system = EventSystem::current();
  has_selection_ = system != nullptr && system->currentSelectedGameObject() == gameObject();
  is_pointer_down_ = false;
  // Instant, so the control appears in its state's look instead of fading into it.
  DoStateTransition(currentSelectionState(), true);
}

void Selectable::OnDisable() {
  std::erase(List().list, this);
  // Clears the flags too, so no old hover or press carries over into the next OnEnable.
  InstantClearState();
}

void Selectable::OnCanvasGroupChanged() {
  // The combined answer is cached so that IsInteractable stays a test of two flags. Reparenting
  // also ends up here, as the new ancestors may hold other groups.
  const bool allow = CanvasGroup::CombinedInteractable(transform());
  if (allow == groups_allow_interaction_) return;
  groups_allow_interaction_ = allow;
  OnSetProperty();
}

void Selectable::EvaluateAndTransitionToSelectionState() {
  // Hover and press events on a control that is not interactable change flags but not the look;
  // the Disabled look was already applied through OnSetProperty.
  if (!IsActive() || !IsInteractable()) return;
  DoStateTransition(currentSelectionState(), false);
}

void Selectable::OnSetProperty() { DoStateTransition(currentSelectionState(), false); }

void Selectable::InstantClearState() {
  is_pointer_inside_ = false;
  is_pointer_down_ = false;
  has_selection_ = false;
  // Calls the transition steps directly, because DoStateTransition returns early once the object
  // is inactive in the hierarchy, which may be the case while it is being disabled. The tint goes
  // to plain white, not to normalColor times the multiplier.
  switch (transition_) {
    case Transition::ColorTint:
      StartColorTween(Color::white(), true);
      break;
    case Transition::SpriteSwap:
      DoSpriteSwap(nullptr);
      break;
    case Transition::Animation:
      TriggerAnimation(animation_triggers_.normalTrigger);
      break;
    case Transition::None:
      break;
  }
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (!gameObject()->activeInHierarchy()) return;
  // The starting values are those of Normal, so that case only breaks. A null sprite clears the
  // override.
  Color tint = colors_.normalColor;
  Sprite* sprite = nullptr;
  const std::string* trigger = &animation_triggers_.normalTrigger;
  switch (state) {
    case SelectionState::Normal:
      break;
    case SelectionState::Highlighted:
      tint = colors_.highlightedColor;
      sprite = sprite_state_.highlightedSprite.get();
      trigger = &animation_triggers_.highlightedTrigger;
      break;
    case SelectionState::Pressed:
      tint = colors_.pressedColor;
      sprite = sprite_state_.pressedSprite.get();
      trigger = &animation_triggers_.pressedTrigger;
      break;
    case SelectionState::Selected:
      tint = colors_.selectedColor;
      sprite = sprite_state_.selectedSprite.get();
      trigger = &animation_triggers_.selectedTrigger;
      break;
    case SelectionState::Disabled:
      tint = colors_.disabledColor;
      sprite = sprite_state_.disabledSprite.get();
      trigger = &animation_triggers_.disabledTrigger;
      break;
  }
  switch (transition_) {
    case Transition::ColorTint: {
      // The multiplier scales alpha as well: with 2, the default disabled colour goes from about
      // 0.78 grey and 0.5 alpha to about 1.57 and 1.0.
      const float m = colors_.colorMultiplier;
      StartColorTween({tint.r * m, tint.g * m, tint.b * m, tint.a * m}, instant);
      break;
    }
    case Transition::SpriteSwap:
      DoSpriteSwap(sprite);
      break;
    case Transition::Animation:
      TriggerAnimation(*trigger);
      break;
    case Transition::None:
      break;
  }
}

void Selectable::StartColorTween(Color target, bool instant) {
  if (Graphic* g = target_graphic_.get()) g->CrossFadeColor(target, instant ? 0.f : colors_.fadeDuration, true, true);
}

void Selectable::DoSpriteSwap(Sprite* sprite) {
  if (Image* i = image()) i->set_overrideSprite(sprite);
}

void Selectable::TriggerAnimation(const std::string& trigger) {
  IAnimationTriggerReceiver* receiver = animator();
  if (receiver == nullptr || transition_ != Transition::Animation) return;
  const AnimationTriggers& t = animation_triggers_;
  // The reset covers the wanted trigger as well, so it has to come before SetTrigger; the other
  // way round would cancel the trigger just set.
  for (const std::string* name :
       {&t.normalTrigger, &t.highlightedTrigger, &t.pressedTrigger, &t.selectedTrigger, &t.disabledTrigger})
    receiver->ResetTrigger(*name);
  receiver->SetTrigger(trigger);
}

}  // namespace engine

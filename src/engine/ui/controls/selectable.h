// The base of the controls: something the pointer and the keys can interact with. Its visual
// state follows the interaction - Normal, Highlighted (pointer over it), Pressed (pointer down
// on it), Selected (the event system's selected object) or Disabled (not interactable, or a
// canvas group above forbids interaction) - and each change runs the state transition:
//  - ColorTint: the target graphic fades to the state's colour times the multiplier over the
//    fade duration (real time);
//  - SpriteSwap: the target image shows the state's sprite (none: its own sprite);
//  - Animation: the state's trigger is set on the object's animation trigger receiver, the
//    other four reset;
//  - None: nothing.
// DoStateTransition is the overridable step (controls that add effects per state override it).
// A press selects an interactable selectable. Every enabled selectable is listed. The target
// graphic defaults to the graphic on the same object. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/controls/transition_records.h"
#include "engine/ui/eventsystem/event_interfaces.h"
#include "engine/ui/rect/ui_behaviour.h"

namespace engine {

class Graphic;
class Image;

// What the animation transition drives: a component on the selectable's object that plays
// animation states by trigger name (an animation controller).
class IAnimationTriggerReceiver {
 public:
  virtual void SetTrigger(const std::string& name) = 0;
  virtual void ResetTrigger(const std::string& name) = 0;

 protected:
  ~IAnimationTriggerReceiver() = default;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

  // The enabled selectables of the current engine, in the order they were enabled.
  static const std::vector<Selectable*>& allSelectablesArray();
  static int allSelectableCount() { return static_cast<int>(allSelectablesArray().size()); }

  Transition transition() const { return transition_; }
  void set_transition(Transition t);
  const ColorBlock& colors() const { return colors_; }
  void set_colors(const ColorBlock& c);
  const SpriteState& spriteState() const { return sprite_state_; }
  void set_spriteState(const SpriteState& s);
  const AnimationTriggers& animationTriggers() const { return animation_triggers_; }
  void set_animationTriggers(const AnimationTriggers& t);
  Graphic* targetGraphic() const;
  void set_targetGraphic(Graphic* g);
  // The target graphic as an image (the sprite swap's target), or null.
  Image* image() const;
  void set_image(Image* i);
  IAnimationTriggerReceiver* animator() const;

  bool interactable() const { return interactable_; }
  // Turning interaction off also deselects the selectable.
  void set_interactable(bool on);
  // Interactable, and no canvas group above forbids it.
  bool IsInteractable() const { return interactable_ && groups_allow_interaction_; }
  bool IsHighlighted() const {
    return IsActive() && IsInteractable() && is_pointer_inside_ && !is_pointer_down_ && !has_selection_;
  }
  bool IsPressed() const { return IsActive() && IsInteractable() && is_pointer_down_; }
  SelectionState currentSelectionState() const;
  // Makes this the event system's selected object.
  virtual void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCanvasGroupChanged() override;
  void OnTransformParentChanged() override { OnCanvasGroupChanged(); }
  void OnDidApplyAnimationProperties() override { OnSetProperty(); }

 protected:
  // Shows `state`: at once when `instant`, else with the transition's fade.
  virtual void DoStateTransition(SelectionState state, bool instant);
  // Forgets the pointer and the selection and shows the plain look.
  virtual void InstantClearState();
  // Runs the transition for the current state after an interaction.
  void EvaluateAndTransitionToSelectionState();
  // Runs the transition for the current state after a setting changed.
  void OnSetProperty();
  // The left button's events only.
  static bool IsLeft(const PointerEventData& eventData);

 private:
  void StartColorTween(Color target, bool instant);
  void DoSpriteSwap(Sprite* sprite);
  void TriggerAnimation(const std::string& trigger);

  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  SpriteState sprite_state_;
  AnimationTriggers animation_triggers_;
  Ref<Graphic> target_graphic_;
  bool interactable_ = true;
  bool groups_allow_interaction_ = true;
  bool is_pointer_inside_ = false;
  bool is_pointer_down_ = false;
  bool has_selection_ = false;
};

}  // namespace engine

// Scales a target down while its button is pressed and back up on release, with tweens, its
// followers along with it. A press on a target whose selectable is not interactable starts
// nothing, and its release does nothing either. Disabling puts the target back at the released
// scale. Main thread only.
#pragma once

#include <vector>

#include "anim/ease_func_selector.h"
#include "anim/tween.h"
#include "engine/core/component.h"
#include "engine/ui/controls/selectable.h"
#include "ui/widgets/ui_press_event.h"

namespace qv::QuorvanUI {

class TweenScaleButton : public engine::Behaviour {
 public:
  // Takes the target (its own object when empty), its z scale, and the press source's events.
  void Awake() override;
  void OnDisable() override;

  engine::Ref<engine::GameObject> target;
  engine::Vector2 scaleDown{0.9f, 0.9f};
  engine::Vector2 scaleUp{1, 1};
  float duration = 0.1f;
  UAnimation::EaseFuncSelector easeDown;
  UAnimation::EaseFuncSelector easeUp;
  std::vector<engine::Ref<engine::GameObject>> scaleFollowers;

 private:
  void OnPressDown();
  void OnPressUp();
  UAnimation::Tween* ScaleTo(engine::Vector3 scale, const UAnimation::EaseFuncSelector& ease);

  engine::Ref<engine::Selectable> _cmpSelectable;
  bool _isSelectable = true;
  engine::Ref<UAnimation::Tween> _downTween;
  engine::Ref<UAnimation::Tween> _upTween;
  engine::Vector3 _scaleDown;
  engine::Vector3 _scaleUp;
  engine::Ref<UIPressEvent> _eventTrigger;
};

}  // namespace qv::QuorvanUI

/*
 * Turns the press and release events of a UIPressEvent on the same object into scale tweens on the
 * target and its followers. The press decides whether the pair takes effect, and OnDisable ends
 * what is still running.
 */
#include "ui/widgets/tween_scale_button.h"

#include "anim/tween_ext.h"
#include "engine/core/engine.h"
#include "engine/core/gameobject.h"

namespace qv::QuorvanUI {

void TweenScaleButton::Awake() {
  if (!target) target = gameObject();
  // Read before any tween runs, so the two-dimensional scale settings keep the target's own depth.
  const float z = target->transform()->localScale.z;
  _scaleDown = {scaleDown.x, scaleDown.y, z};
  _scaleUp = {scaleUp.x, scaleUp.y, z};
  _eventTrigger = gameObject()->GetOrAddComponent<UIPressEvent>();
  engine::Ref<TweenScaleButton> self(this);
  // The listener holds a Ref, so an event arriving after this component is destroyed does nothing.
  _eventTrigger->AddUIEventListener(UIEventType::OnPressDown, [self] {
    if (TweenScaleButton* me = self.get()) me->OnPressDown();
  });
  _eventTrigger->AddUIEventListener(UIEventType::OnPressUp, [self] {
    if (TweenScaleButton* me = self.get()) me->OnPressUp();
  });
}

UAnimation::Tween* TweenScaleButton::ScaleTo(engine::Vector3 scale, const UAnimation::EaseFuncSelector& ease) {
  UAnimation::Tween* tween = UAnimation::Tween::Make(target.get(), scaleFollowers);
  if (tween == nullptr) return nullptr;
  tween->Duration(duration).Ease(ease.func());
  UAnimation::TweenExt::ScaleTo(*tween, scale).Go();
  return tween;
}

void TweenScaleButton::OnPressDown() {
  if (!target) return;
  _cmpSelectable = target->GetComponent<engine::Selectable>();
  // Stored for the release, which follows the press even if interactable changes in between.
  _isSelectable = _cmpSelectable ? _cmpSelectable->interactable() : true;
  if (!_isSelectable) return;
  // Copied on each press, so changes to scaleDown made after Awake take effect.
  _scaleDown.x = scaleDown.x;
  _scaleDown.y = scaleDown.y;
  _downTween = ScaleTo(_scaleDown, easeDown);
}

void TweenScaleButton::OnPressUp() {
  if (!_isSelectable || !target) return;
  _scaleUp.x = scaleUp.x;
  _scaleUp.y = scaleUp.y;
  _upTween = ScaleTo(_scaleUp, easeUp);
}

void TweenScaleButton::OnDisable() {
  for (engine::Ref<UAnimation::Tween>* tween : {&_downTween, &_upTween}) {
    if (!*tween) continue;
    // The tween goes at once, before the rest scale is written, so it cannot overwrite that scale
    // afterwards.
    engine::DestroyImmediate(tween->get());
    const engine::Vector3 rest{scaleUp.x, scaleUp.y, _scaleUp.z};
    if (target) target->transform()->localScale = rest;
    for (const engine::Ref<engine::GameObject>& follower : scaleFollowers)
      if (follower) follower->transform()->localScale = rest;
  }
}

}  // namespace qv::QuorvanUI

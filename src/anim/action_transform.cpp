/*
 * Interpolates local rotation and scale between endpoints settled at Go, which therefore has to
 * run before the first Update. Each Update overwrites the whole vector, so changes made to the
 * same property elsewhere during the run are lost.
 */
#include "anim/action_transform.h"

#include "engine/core/gameobject.h"

namespace qv::UAnimation {

RotateTo& RotateTo::From(engine::Vector3 rotation) {
  _startRotation = rotation;
  _fromCurrentRotation = false;
  return *this;
}

Tween& RotateTo::To(engine::Vector3 rotation) {
  _targetRotation = rotation;
  return *tween();
}

void RotateTo::Go() {
  if (_fromCurrentRotation) _startRotation = tween()->transform()->localEulerAngles();
}

void RotateTo::Update(float transTime, float) {
  tween()->transform()->set_localEulerAngles(engine::Vector3::Lerp(_startRotation, _targetRotation, transTime));
}

ScaleTo& ScaleTo::From(engine::Vector3 fromScale) {
  _startScale = fromScale;
  _fromCurrent = false;
  return *this;
}

ScaleTo& ScaleTo::To(engine::Vector3 target) {
  _targetScale = target;
  return *this;
}

void ScaleTo::Go() {
  Tween& owner = *tween();
  if (_fromCurrent) {
    _startScale = owner.transform()->localScale;
  } else if (owner.enableMatrix()) {
    _startScale = owner.matrix().MultiplyVector(_startScale);
  }
  // The target is mapped whether the start is explicit or the current scale.
  if (owner.enableMatrix()) _targetScale = owner.matrix().MultiplyVector(_targetScale);
}

void ScaleTo::Update(float transTime, float) {
  Tween& owner = *tween();
  const engine::Vector3 s = engine::Vector3::Lerp(_startScale, _targetScale, transTime);
  owner.transform()->localScale = s;
  // Followers get the same absolute scale, not one relative to their own; a reference whose object
  // is gone is skipped.
  for (const engine::Ref<engine::GameObject>& follower : owner.tweenFollowers)
    if (engine::GameObject* go = follower.get()) go->transform()->localScale = s;
}

}  // namespace qv::UAnimation

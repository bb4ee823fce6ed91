// Actions on the object's local rotation and scale. Rotations are interpolated as Euler angles
// in degrees, numerically (350 to 10 turns 340 degrees back). Explicit scales are mapped by the
// tween's coordinate matrix (as directions) while it is on; the followers of the tween get the
// object's scale too. Main thread only.
#pragma once

#include "anim/tween.h"
#include "anim/tween_action.h"
#include "engine/core/math.h"

namespace qv::UAnimation {

class RotateTo final : public IAction {
 public:
  // An explicit start; by default the run starts from the rotation at Go.
  RotateTo& From(engine::Vector3 rotation);
  Tween& To(engine::Vector3 rotation);

  void Go() override;
  void Update(float transTime, float realTime) override;

 private:
  engine::Vector3 _targetRotation;
  engine::Vector3 _startRotation;
  bool _fromCurrentRotation = true;
};

class ScaleTo final : public IAction {
 public:
  // An explicit start; by default the run starts from the scale at Go.
  ScaleTo& From(engine::Vector3 fromScale);
  ScaleTo& To(engine::Vector3 target);

  void Go() override;
  void Update(float transTime, float realTime) override;

 private:
  engine::Vector3 _startScale;
  engine::Vector3 _targetScale;
  bool _fromCurrent = true;
};

}  // namespace qv::UAnimation

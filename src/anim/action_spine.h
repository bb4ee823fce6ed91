// The alpha of the object's world-form skeleton (SpineFadeTo): the skeleton of its skeleton
// animation takes the alpha; an object without one, or whose animation has no skeleton loaded,
// is left alone, silently. The start alpha is set at Go. Main thread only.
#pragma once

#include "anim/tween_action.h"

namespace qv::UAnimation {

class SpineFadeTo final : public IAction {
 public:
  void From(float v) { _from = v; }
  void To(float v) { _to = v; }
  // The alpha of the skeleton of the object's skeleton animation.
  void SetAlphaTo(float alpha);

  void Go() override { SetAlphaTo(_from); }
  void Update(float transTime, float realTime) override;

 private:
  float _from = 0;
  float _to = 0;
};

}  // namespace qv::UAnimation

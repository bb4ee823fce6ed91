/*
 * Writes the interpolated alpha into the skeleton's colour, looking the component up on every
 * call, so a skeleton that loads during the run is picked up.
 */
#include "anim/action_spine.h"

#include "anim/lerp.h"
#include "anim/tween.h"
#include "engine/skeleton/skeleton_renderer.h"

namespace qv::UAnimation {

void SpineFadeTo::SetAlphaTo(float alpha) {
  const auto* animation = tween()->gameObject()->GetComponent<engine::SkeletonAnimation>();
  if (animation == nullptr || animation->skeleton() == nullptr) return;
  animation->skeleton()->color.a = alpha;
}

void SpineFadeTo::Update(float transTime, float) { SetAlphaTo(Lerp(_from, _to, transTime)); }

}  // namespace qv::UAnimation

/*
 * Drives a world skeleton through the SkeletonAnimation on the same object, looked up on first
 * use. Loads arrive from the base class through SwitchTo, which puts the asset in and attaches the
 * notifications to the resulting state. The three play calls go through PlayWith, which guards the
 * track change and then applies the idle rule. Pausing works on the component's time scale, with
 * _timeScale keeping the earlier value, while SetTimeScale changes the animation state's own.
 */
#include "anim/spine/spine_render_helper.h"

#include <exception>

#include "engine/core/gameobject.h"

namespace qv {

engine::SkeletonAnimation* SpineRenderHelper::Animation() const {
  if (!_animation) _animation = gameObject()->GetComponent<engine::SkeletonAnimation>();
  return _animation.get();
}

const engine::AssetType& SpineRenderHelper::syncLoadType() const {
  return engine::AssetType::Of<engine::SkeletonDataAsset>();
}

engine::AnimationState* SpineRenderHelper::state() const {
  const engine::SkeletonAnimation* a = Animation();
  return a != nullptr ? a->state() : nullptr;
}

std::string SpineRenderHelper::dataAssetName() const {
  const engine::SkeletonAnimation* a = Animation();
  const engine::SkeletonDataAsset* asset = a != nullptr ? a->skeletonDataAsset() : nullptr;
  return asset != nullptr ? asset->name() : std::string();
}

// Runs after the restore, so an asynchronous load ends with the object set active even when it was
// inactive before.
void SpineRenderHelper::AfterAsyncSwitch() { gameObject()->SetActive(true); }

void SpineRenderHelper::SwitchTo(engine::SkeletonDataAsset& asset) {
  engine::SkeletonAnimation* renderer = Animation();
  if (renderer == nullptr) return;
  if (engine::SkeletonDataAsset* old = renderer->skeletonDataAsset()) {
    for (const engine::Ref<engine::AtlasAsset>& atlas : old->atlasAssets())
      if (atlas) atlas->Clear();
    old->Clear();
  }
  renderer->set_skeletonDataAsset(&asset);
  try {
    renderer->Initialize(true);
  } catch (const std::exception& e) {
    LogFailure(e.what());
  }
  // Comes after Initialize, because the listeners belong on the state that is there once the new
  // asset is set up.
  if (engine::AnimationState* s = renderer->state()) RegisterNotifications(*s);
}

template <class F>
void SpineRenderHelper::PlayWith(const std::string& aniName, F&& trackCall) {
  engine::AnimationState* s = state();
  if (s == nullptr) return;
  try {
    trackCall(*s);
  } catch (const std::exception& e) {
    LogFailure(e.what());
    return;
  }
  // Reached only when the track call went through; without a state or after an exception the time
  // scale and _curAniName stay as they were.
  ApplyIdleRule(aniName);
}

void SpineRenderHelper::Play(const std::string& aniName) {
  PlayWith(aniName, [&](engine::AnimationState& s) {
    s.ClearTrack(0);
    s.AddAnimation(1, aniName, false, 0, isSyncPlay);
  });
}

void SpineRenderHelper::PlayImmediately(const std::string& aniName) {
  PlayWith(aniName, [&](engine::AnimationState& s) {
    s.ClearTracks();
    s.SetAnimation(1, aniName, false, isSyncPlay);
  });
}

void SpineRenderHelper::PlayLoop(const std::string& aniName) {
  PlayWith(aniName, [&](engine::AnimationState& s) { s.SetAnimation(0, aniName, true, isSyncPlay); });
}

// While paused, Idle stands still and other animations run. Paused at a scale of 1.5 with track 1
// empty, the scale is 0; playing another animation brings back 1.5, and playing Idle sets 0 again.
void SpineRenderHelper::ApplyIdleRule(const std::string& aniName) {
  _curAniName = aniName;
  engine::SkeletonAnimation* renderer = Animation();
  if (renderer == nullptr) return;
  if (_isAnimationPause && aniName == "Idle") {
    renderer->timeScale = 0;
    return;
  }
  if (aniName != "Idle" && renderer->timeScale == 0) renderer->timeScale = _timeScale;
}

void SpineRenderHelper::Stop() {
  if (engine::AnimationState* s = state()) s->ClearTracks();
}

void SpineRenderHelper::Pause() {
  engine::SkeletonAnimation* renderer = Animation();
  // A second Pause must stop here, or it would save the 0 set by the first and Resume would
  // restore that.
  if (renderer == nullptr || _isAnimationPause) return;
  _isAnimationPause = true;
  _timeScale = renderer->timeScale;
  const engine::AnimationState* s = state();
  // An entry on track 1 keeps running through the pause; the scale then drops to 0 when Idle is
  // next played.
  if (s == nullptr || s->GetCurrent(1) == nullptr) renderer->timeScale = 0;
}

void SpineRenderHelper::Resume() {
  engine::SkeletonAnimation* renderer = Animation();
  if (renderer == nullptr || !_isAnimationPause) return;
  _isAnimationPause = false;
  renderer->timeScale = _timeScale;
}

void SpineRenderHelper::SetTimeScale(float timeScale) {
  if (engine::AnimationState* s = state()) s->timeScale = timeScale;
}

void SpineRenderHelper::SetSpineGray(bool isGray) {
  if (engine::SkeletonAnimation* renderer = Animation()) renderer->SetSkeletonGrayScale(isGray ? 1.f : 0.f);
}

// A failure is logged and whatever skeleton the component has is returned, so callers test for
// null.
engine::Skeleton* SpineRenderHelper::EnsureSkeleton() {
  engine::SkeletonAnimation* renderer = Animation();
  if (renderer == nullptr) return nullptr;
  try {
    renderer->Initialize(false);
  } catch (const std::exception& e) {
    LogFailure(e.what());
  }
  return renderer->skeleton();
}

void SpineRenderHelper::SetSpineColor(engine::Color color) {
  if (engine::Skeleton* skeleton = EnsureSkeleton()) skeleton->color = color;
}

void SpineRenderHelper::SetSpineAlpha(float alpha) {
  if (engine::Skeleton* skeleton = EnsureSkeleton()) skeleton->color.a = alpha;
}

engine::Vector3 SpineRenderHelper::GetBonePos(const std::string& boneName) {
  engine::Skeleton* skeleton = EnsureSkeleton();
  const engine::Bone* bone = skeleton != nullptr ? skeleton->FindBone(boneName) : nullptr;
  if (bone == nullptr) return {};
  // With the default factor of 60, a bone at worldX 1.5 and worldY 2 gives (90, 120, 0).
  return {bone->worldX * _originScale, bone->worldY * _originScale, 0};
}

void SpineRenderHelper::Awake() {
  // The load goes first, since PlayLoop does nothing without a state.
  if (!spineName.empty()) SetSkeletonAsset(spineName);
  if (startingLoop && !startingAnimation.empty()) PlayLoop(startingAnimation);
}

void SpineRenderHelper::OnDestroy() {
  SpineHelper::OnDestroy();
  _animation.reset();
}

}  // namespace qv

// The world form of SpineHelper, over the skeleton animation on its object (found once and
// kept). Failures of initialisation and of play calls are logged, never passed on. While
// paused, the idle animation ("Idle") stays frozen, but any other animation played plays at the
// saved speed; the paused mark stays until Resume. Main thread only.
#pragma once

#include <string>

#include "anim/spine/spine_helper.h"
#include "engine/skeleton/skeleton_renderer.h"

namespace qv {

class SpineRenderHelper : public SpineHelper {
 public:
  // The skeleton animation on the same object, or null.
  engine::SkeletonAnimation* Animation() const;

  void Play(const std::string& aniName) override;
  void PlayImmediately(const std::string& aniName) override;
  void PlayLoop(const std::string& aniName) override;
  void Stop() override;
  // Saves the renderer's time scale and freezes it, unless a one-shot is on track 1.
  void Pause() override;
  void Resume() override;
  // The animation state's own time scale (the renderer's and the saved one stay).
  void SetTimeScale(float timeScale) override;
  void SetSpineGray(bool isGray) override;
  void SetSpineColor(engine::Color color) override;
  // The bone's world position in skeleton units times the origin scale.
  engine::Vector3 GetBonePos(const std::string& boneName) override;
  // The skeleton's alpha (after making sure the renderer is initialised).
  void SetSpineAlpha(float alpha);

  void Awake() override;
  void OnDestroy() override;

 protected:
  const engine::AssetType& syncLoadType() const override;
  void SwitchTo(engine::SkeletonDataAsset& asset) override;
  bool reportsUnnamedAsyncLoad() const override { return false; }
  // The object is shown after an asynchronous load, whatever it was before.
  void AfterAsyncSwitch() override;
  engine::AnimationState* state() const override;
  std::string dataAssetName() const override;

 private:
  // Runs a track call; a failure is logged and skips the idle rule.
  template <class F>
  void PlayWith(const std::string& aniName, F&& trackCall);
  void ApplyIdleRule(const std::string& aniName);
  // Initialises the renderer without overwriting (a failure is logged); its skeleton or null.
  engine::Skeleton* EnsureSkeleton();

  mutable engine::Ref<engine::SkeletonAnimation> _animation;  // found at first use
  bool _isAnimationPause = false;
  std::string _curAniName = "Idle";
};

}  // namespace qv

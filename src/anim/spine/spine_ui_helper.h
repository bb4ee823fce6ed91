// The UI form of SpineHelper, over the skeleton graphic on its object (found once and kept).
// Failures of initialisation and of play calls reach the caller, except inside a download's or
// an asynchronous load's completion, where they are logged and the load reports false. Pausing
// twice keeps the first saved time scale; Resume and SetTimeScale end a pause.
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "anim/spine/spine_helper.h"
#include "engine/skeleton/skeleton_graphic.h"

namespace qv {

class SpineUIHelper : public SpineHelper {
 public:
  // The skeleton graphic on the same object, or null.
  engine::SkeletonGraphic* Animation() const;

  using SpineHelper::SetSkeletonAsset;
  // Switches the graphic to `skeletonDataAsset` (the object keeps its active state); false for
  // none.
  bool SetSkeletonAsset(engine::SkeletonDataAsset* skeletonDataAsset);

  void Play(const std::string& aniName) override;
  void PlayImmediately(const std::string& aniName) override;
  void PlayLoop(const std::string& aniName) override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  void SetTimeScale(float timeScale) override;
  void SetSpineGray(bool isGray) override;
  void SetSpineColor(engine::Color color) override;
  // The bone's world position in skeleton units times the origin scale times 100.
  engine::Vector3 GetBonePos(const std::string& boneName) override;

  // Resets the graphic's data asset and its atlases (their loaded data is dropped), then
  // clears the graphic.
  void Clear();
  // SetSkeletonAsset of the name, or of spineName for an empty one.
  void SetSpinePath(const std::string& assetName);
  // Whether touches hit the graphic.
  void SetSpineInteractable(bool interactable);
  void SetSpineHighLight(bool isHighLight);
  // The names of the loaded skeleton's animations, in data order.
  std::vector<std::string> GetAllAnimations();
  bool HasAnimation(const std::string& name);

  // A check report of the skeleton asset `assetName` (from the loaded bundles, else the
  // built-in resources): "Spine [<name>] Not Found" when there is none; otherwise the names of
  // checkAniNames it has no animation for, "Spine <name> Animation <first> ,<next> ... Not
  // Found", or the empty text when none is missing or no names are given.
  static std::string CheckSpine(const std::string& assetName,
                                const std::optional<std::vector<std::string>>& checkAniNames = std::nullopt);

  void Awake() override;
  void OnDestroy() override;

 protected:
  const engine::AssetType& syncLoadType() const override { return engine::AssetType::Any(); }
  void SwitchTo(engine::SkeletonDataAsset& asset) override;
  bool reportsUnnamedAsyncLoad() const override { return true; }
  engine::AnimationState* state() const override;
  std::string dataAssetName() const override;

 private:
  mutable engine::Ref<engine::SkeletonGraphic> _animation;  // found at first use
  bool _isPaused = false;
};

}  // namespace qv

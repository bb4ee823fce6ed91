/*
 * Registers the skeleton components by name with the type registry, tying each data key to a
 * member or to a setter. Values that are plain members use Field; those that need a lookup or a
 * setter use Custom. Skeleton data is given as a path and resolved against the bundles loaded at
 * that moment, so its bundle has to be loaded before the component's fields are read.
 */
#include "engine/skeleton/skeleton_setup.h"

#include <nlohmann/json.hpp>

#include "engine/assets/asset_bundle.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/skeleton/bone_follower.h"
#include "engine/skeleton/skeleton_assets.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/skeleton/skeleton_renderer.h"

namespace engine {

namespace {

SkeletonDataAsset* DataAssetAt(const nlohmann::json& v) {
  // A null, any other non-string or an empty string counts as unset and returns quietly; only a
  // path that finds nothing is logged.
  if (!v.is_string() || v.get<std::string>().empty()) return nullptr;
  const std::string path = v.get<std::string>();
  auto* asset =
      dynamic_cast<SkeletonDataAsset*>(AssetBundle::FindInLoadedBundles(path, AssetType::Of<SkeletonDataAsset>()));
  if (asset == nullptr)
    Debug::LogError("No loaded bundle holds the skeleton data \"" + path + "\"; the field stays empty");
  return asset;
}

}  // namespace

void SetUpSkeletons() {
  // The initialiser of a function-local static runs once, even with concurrent first calls, so
  // later calls register nothing twice. If it throws, the next call runs it again.
  static const bool once = [] {
    RegisterSkeletonAssetKinds();
    // The setter only stores the asset; the skeleton itself is made by a later Initialize, such as
    // the one in Awake.
    TypeRegistry::Register<SkeletonAnimation>("SkeletonAnimation")
        .Custom("skeletonDataAsset", [](SkeletonAnimation& s, const nlohmann::json& v,
                                        RefResolver&) { s.set_skeletonDataAsset(DataAssetAt(v)); })
        .Field("AnimationName", &SkeletonAnimation::AnimationName)
        .Field("loop", &SkeletonAnimation::loop)
        .Field("timeScale", &SkeletonAnimation::timeScale);
    // For raycastTarget, get<bool> throws on anything but true or false; a 1 is not converted.
    TypeRegistry::Register<SkeletonGraphic>("SkeletonGraphic")
        .Custom("skeletonDataAsset", [](SkeletonGraphic& s, const nlohmann::json& v,
                                        RefResolver&) { s.set_skeletonDataAsset(DataAssetAt(v)); })
        .Field("startingAnimation", &SkeletonGraphic::startingAnimation)
        .Field("startingLoop", &SkeletonGraphic::startingLoop)
        .Field("timeScale", &SkeletonGraphic::timeScale)
        .Custom("color", [](SkeletonGraphic& s, const nlohmann::json& v, RefResolver&) { s.set_color(v.get<Color>()); })
        .Custom("raycastTarget",
                [](SkeletonGraphic& s, const nlohmann::json& v, RefResolver&) { s.set_raycastTarget(v.get<bool>()); });
    // The quoted keys are independent of the member names, so renaming a member leaves existing
    // data readable as long as its key stays.
    TypeRegistry::Register<BoneFollower>("BoneFollower")
        .Field("skeletonRenderer", &BoneFollower::skeletonRenderer)
        .Field("boneName", &BoneFollower::boneName)
        .Field("posScale", &BoneFollower::posScale)
        .Field("followZPosition", &BoneFollower::followZPosition)
        .Field("followBoneRotation", &BoneFollower::followBoneRotation)
        .Field("followSkeletonFlip", &BoneFollower::followSkeletonFlip)
        .Field("followLocalScale", &BoneFollower::followLocalScale);
    return true;
  }();
  (void)once;
}

}  // namespace engine

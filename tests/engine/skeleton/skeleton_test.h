// The fixture of the skeletal runtime suites: the renderer fixture (a fresh engine with the UI
// set up, screenshots, golden images) plus the hero's assets made in memory.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/skeleton/skeleton_assets.h"
#include "engine/skeleton/skeleton_json.h"
#include "engine/skeleton/skeleton_setup.h"
#include "engine/ui/renderer/render_test.h"
#include "support/hero_skeleton.h"

namespace skeletontest {

class SkeletonTest : public rendertest::RenderTest {
 protected:
  SkeletonTest() { engine::SetUpSkeletons(); }

  engine::Texture2D* HeroTexture(const std::string& name = "hero.png") {
    auto* t = engine::NewAsset<engine::Texture2D>(name, qvtest::kHeroTextureSize, qvtest::kHeroTextureSize);
    qvtest::PaintHeroTexture(*t);
    return t;
  }
  // An atlas asset of `document` whose textures are made on request (one per path).
  engine::AtlasAsset* MakeAtlas(const nlohmann::json& document) {
    std::string error;
    auto made = engine::AtlasAsset::Make(
        "hero_atlas", document, [this](const std::string& path) { return HeroTexture(path); }, error);
    EXPECT_TRUE(made) << error;
    return made ? engine::AssetStore::Current().Adopt(std::move(made)) : nullptr;
  }
  // The hero's data asset over `skeleton`, on an atlas of the hero's page.
  engine::SkeletonDataAsset* MakeHero(const nlohmann::json& skeleton = qvtest::HeroSkeleton(), float defaultMix = 0,
                                      engine::AtlasAsset* atlas = nullptr) {
    if (atlas == nullptr) atlas = MakeAtlas(qvtest::HeroAtlas("hero.png"));
    nlohmann::json doc = qvtest::HeroDataAsset("hero.atlas", defaultMix);
    doc["skeleton"] = skeleton;
    std::string error;
    auto made = engine::SkeletonDataAsset::Make(
        "hero", doc, [atlas](const std::string&) { return atlas; }, error);
    EXPECT_TRUE(made) << error;
    return made ? engine::AssetStore::Current().Adopt(std::move(made)) : nullptr;
  }
  // The error of reading `skeleton` against the hero's atlas; empty when it reads.
  std::string ReadError(const nlohmann::json& skeleton) {
    engine::AtlasAsset* atlas = MakeAtlas(qvtest::HeroAtlas("hero.png"));
    std::string error;
    const bool read = engine::ParseSkeletonData(skeleton, {atlas->GetAtlas()}, 1, error) != nullptr;
    return read ? std::string() : error;
  }
};

}  // namespace skeletontest

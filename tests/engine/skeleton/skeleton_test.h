// The fixture of the skeletal runtime suites: the renderer fixture (a fresh engine with the UI
// set up, screenshots, golden images) plus the hero's assets made in memory.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/skeleton/skeleton_json.h"
#include "engine/skeleton/skeleton_setup.h"
#include "engine/ui/renderer/render_test.h"
#include "support/hero_skeleton.h"

namespace skeletontest {

class SkeletonTest : public rendertest::RenderTest {
 protected:
  SkeletonTest() { engine::SetUpSkeletons(); }

  engine::Texture2D* HeroTexture(const std::string& name = "hero.png") { return qvtest::AdoptHeroTexture(name); }
  engine::AtlasAsset* MakeAtlas(const nlohmann::json& document) {
    std::string error;
    engine::AtlasAsset* atlas = qvtest::AdoptHeroAtlas(document, error);
    EXPECT_NE(atlas, nullptr) << error;
    return atlas;
  }
  // The hero's data asset over `skeleton`, on an atlas of the hero's page.
  engine::SkeletonDataAsset* MakeHero(const nlohmann::json& skeleton = qvtest::HeroSkeleton(), float defaultMix = 0,
                                      engine::AtlasAsset* atlas = nullptr) {
    if (atlas == nullptr) atlas = MakeAtlas(qvtest::HeroAtlas("hero.png"));
    std::string error;
    engine::SkeletonDataAsset* hero = qvtest::AdoptHero(skeleton, defaultMix, atlas, error);
    EXPECT_NE(hero, nullptr) << error;
    return hero;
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

// The test skeleton "hero": a little figure of nine bones and six slots on one 32 x 32 atlas
// page, with the animations "idle" (2 s, the right arm swings up to 40 degrees and back; event
// "step" at 1 s), "wave" (0.5 s, the right arm lifts to 120 degrees; event "hit" at 0.25 s with
// payload 7, 0.5, "ouch") and "walk" (1 s, legs swing). Header-only: the engine and binding
// suites build its assets in memory (AdoptHero), the system suites pack them with the content
// builder.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/assets/texture2d.h"
#include "engine/core/math.h"
#include "engine/skeleton/skeleton_assets.h"

namespace qvtest {

inline constexpr int kHeroTextureSize = 32;

// The atlas page: torso orange, head yellow with two dark eyes, arm blue, leg green.
inline void PaintHeroTexture(engine::Texture2D& t) {
  auto& px = t.pixels();
  auto set = [&](int x, int y, engine::Color c) {
    const engine::Color32 b = engine::Color32::From(c);
    const size_t i = (static_cast<size_t>(kHeroTextureSize - 1 - y) * kHeroTextureSize + static_cast<size_t>(x)) * 4;
    px[i] = b.r, px[i + 1] = b.g, px[i + 2] = b.b, px[i + 3] = b.a;
  };
  auto fill = [&](int x0, int y0, int w, int h, engine::Color c) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) set(x, y, c);
  };
  fill(0, 0, 8, 14, {0.9f, 0.5f, 0.2f, 1});
  fill(8, 0, 10, 10, {1, 0.85f, 0.3f, 1});
  set(11, 5, {0.1f, 0.1f, 0.1f, 1});
  set(14, 5, {0.1f, 0.1f, 0.1f, 1});
  fill(0, 16, 10, 3, {0.2f, 0.4f, 0.9f, 1});
  fill(0, 20, 16, 3, {0.2f, 0.7f, 0.3f, 1});
}

inline std::vector<uint8_t> HeroPng() {
  engine::Texture2D t("hero", kHeroTextureSize, kHeroTextureSize);
  PaintHeroTexture(t);
  return t.EncodeToPNG();
}

// The atlas description, its page texture at `texturePath`.
inline nlohmann::json HeroAtlas(const std::string& texturePath) {
  using J = nlohmann::json;
  return J{{"pages", J::array({J{{"texture", texturePath}}})},
           {"regions",
            J::array({J{{"name", "torso"}, {"rect", {0, 0, 8, 14}}}, J{{"name", "head"}, {"rect", {8, 0, 10, 10}}},
                      J{{"name", "arm"}, {"rect", {0, 16, 10, 3}}}, J{{"name", "leg"}, {"rect", {0, 20, 16, 3}}}})}};
}

inline nlohmann::json HeroSkeleton() {
  return nlohmann::json::parse(R"({
    "bones": [
      {"name": "root"},
      {"name": "hip", "parent": "root", "y": 16},
      {"name": "torso", "parent": "hip", "rotation": 90, "length": 14},
      {"name": "head", "parent": "torso", "x": 14, "rotation": -90},
      {"name": "armL", "parent": "torso", "x": 12, "y": 4, "rotation": 170, "length": 10},
      {"name": "armR", "parent": "torso", "x": 12, "y": -4, "rotation": -170, "length": 10},
      {"name": "hand", "parent": "armR", "x": 10},
      {"name": "legL", "parent": "hip", "x": -2, "rotation": -95, "length": 16},
      {"name": "legR", "parent": "hip", "x": 2, "rotation": -85, "length": 16}
    ],
    "slots": [
      {"name": "legL", "bone": "legL", "attachment": "leg", "attachments": [{"name": "leg", "x": 8}]},
      {"name": "legR", "bone": "legR", "attachment": "leg", "attachments": [{"name": "leg", "x": 8}]},
      {"name": "armL", "bone": "armL", "attachment": "arm", "attachments": [{"name": "arm", "x": 5}]},
      {"name": "torso", "bone": "torso", "attachment": "torso",
       "attachments": [{"name": "torso", "x": 7, "rotation": -90}]},
      {"name": "head", "bone": "head", "attachment": "head", "attachments": [{"name": "head", "y": 5}]},
      {"name": "armR", "bone": "armR", "attachment": "arm", "attachments": [{"name": "arm", "x": 5}]}
    ],
    "events": [{"name": "step"}, {"name": "hit", "int": 1, "string": "default"}],
    "animations": [
      {"name": "idle", "duration": 2,
       "bones": [{"bone": "armR", "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 40}, {"time": 2, "angle": 0}]}],
       "events": [{"time": 1, "name": "step"}]},
      {"name": "wave", "duration": 0.5,
       "bones": [{"bone": "armR", "rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 120}]}],
       "events": [{"time": 0.25, "name": "hit", "int": 7, "float": 0.5, "string": "ouch"}]},
      {"name": "walk",
       "bones": [{"bone": "legL", "rotate": [{"time": 0, "angle": 20}, {"time": 0.5, "angle": -20}, {"time": 1, "angle": 20}]},
                 {"bone": "legR", "rotate": [{"time": 0, "angle": -20}, {"time": 0.5, "angle": 20}, {"time": 1, "angle": -20}]},
                 {"bone": "hip", "translate": [{"time": 0, "y": 0}, {"time": 0.25, "y": 1}, {"time": 0.5, "y": 0}]}]}
    ]})");
}

// The skeleton data asset's document: the skeleton, its atlas at `atlasPath`.
inline nlohmann::json HeroDataAsset(const std::string& atlasPath, float defaultMix = 0) {
  return nlohmann::json{
      {"skeleton", HeroSkeleton()}, {"atlases", {atlasPath}}, {"scale", 1}, {"defaultMix", defaultMix}};
}

// A texture named `name` holding the hero's page, owned by the current asset store.
inline engine::Texture2D* AdoptHeroTexture(const std::string& name) {
  auto* t = engine::NewAsset<engine::Texture2D>(name, kHeroTextureSize, kHeroTextureSize);
  PaintHeroTexture(*t);
  return t;
}

// An atlas asset of `document`, owned by the current asset store, whose textures are hero pages
// made on request (one per path); null with `error` when the document does not read.
inline engine::AtlasAsset* AdoptHeroAtlas(const nlohmann::json& document, std::string& error) {
  auto made = engine::AtlasAsset::Make("hero_atlas", document, &AdoptHeroTexture, error);
  return made ? engine::AssetStore::Current().Adopt(std::move(made)) : nullptr;
}

// The hero's data asset over `skeleton` on `atlas`, owned by the current asset store; null with
// `error` when the skeleton does not read.
inline engine::SkeletonDataAsset* AdoptHero(const nlohmann::json& skeleton, float defaultMix, engine::AtlasAsset* atlas,
                                            std::string& error) {
  nlohmann::json doc = HeroDataAsset("hero.atlas", defaultMix);
  doc["skeleton"] = skeleton;
  auto made = engine::SkeletonDataAsset::Make(
      "hero", doc, [atlas](const std::string&) { return atlas; }, error);
  return made ? engine::AssetStore::Current().Adopt(std::move(made)) : nullptr;
}

// The hero as it is, on an atlas of its page, owned by the current asset store.
inline engine::SkeletonDataAsset* AdoptHero(std::string& error) {
  engine::AtlasAsset* atlas = AdoptHeroAtlas(HeroAtlas("hero.png"), error);
  return atlas != nullptr ? AdoptHero(HeroSkeleton(), 0, atlas, error) : nullptr;
}

}  // namespace qvtest

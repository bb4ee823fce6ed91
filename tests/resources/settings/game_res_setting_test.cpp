/*
 * Checks that resource build settings are read from JSON, queried for bundle variants and written
 * back unchanged. The fixture parses one shared document before each test, and the tests look at
 * its two bundles: one with variants, one without. Variant lookups return optional values, so an
 * unknown name is an empty answer and not an error.
 */
#include "resources/game_res_setting.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/engine_test.h"

namespace {

using qv::GameResSetting;
using Config = GameResSetting::BundleConfig;

// The sd variant appears twice with different folders and scales, hd has an empty folder, and maps
// has no variant list at all. The lookup tests depend on these differences.
constexpr const char* kSetting = R"({
  "mode": 2, "customBuilder": true, "customBuildClassName": "Builder",
  "outputPath": "Build/Output/Game",
  "assetBundlePaths": [
    {"srcPath": "Assets/Game/UI", "outputName": "ui", "_filterKey": "f", "_variants": [
      {"_srcPath": "", "_variant": "hd", "_textureScale": 1},
      {"_srcPath": "Assets/Game/UI_sd", "_variant": "sd", "_textureScale": 0.5},
      {"_srcPath": "Assets/Game/UI_sd2", "_variant": "sd", "_textureScale": 0.25}]},
    {"srcPath": "Assets/Game/Maps", "outputName": "maps"}
  ]})";

class GameResSettingTest : public qvtest::EngineTest {
 protected:
  GameResSetting setting;
  void SetUp() override {
    // The base fixture is set up first, before the setting is parsed.
    qvtest::EngineTest::SetUp();
    setting.FromJson(nlohmann::json::parse(kSetting));
  }
};

TEST_F(GameResSettingTest, ReadsEveryFieldAndTheManifestName) {
  EXPECT_EQ(setting.mode, GameResSetting::ResMode::Both);
  EXPECT_TRUE(setting.customBuilder);
  EXPECT_EQ(setting.customBuildClassName, "Builder");
  // The manifest name is the last segment of outputPath, so Build/Output/Game gives Game.
  EXPECT_EQ(setting.manifestName(), "Game");
  ASSERT_EQ(setting.assetBundlePaths.size(), 2u);
  const Config& ui = setting.assetBundlePaths[0];
  EXPECT_EQ(ui.assetbundleName(), "ui");
  EXPECT_EQ(ui.filterKey(), "f");
  EXPECT_TRUE(ui.hasVariant());
  EXPECT_FALSE(setting.assetBundlePaths[1].hasVariant());
  // A bundle without a _variants list keeps it absent, which differs from holding an empty list.
  EXPECT_FALSE(setting.assetBundlePaths[1].variants().has_value());
}

TEST_F(GameResSettingTest, VariantLookUpsTakeTheFirstExactMatch) {
  const Config& ui = setting.assetBundlePaths[0];
  auto sd = ui.GetVariantConfig("sd");
  ASSERT_TRUE(sd.has_value());
  // Two entries are named sd; the earlier one, with scale 0.5, is returned and the one with 0.25
  // is not reached.
  EXPECT_EQ(sd->srcPath(), "Assets/Game/UI_sd");
  EXPECT_FLOAT_EQ(sd->textureScale(), 0.5f);
  EXPECT_EQ(ui.GetVariantSrcPath("sd"), "Assets/Game/UI_sd");
  // An empty variant folder means the config's own; a scale of exactly 1 is the source itself.
  EXPECT_EQ(ui.GetVariantSrcPath("hd"), "Assets/Game/UI");
  EXPECT_FLOAT_EQ(ui.GetVariantConfig("hd")->textureScale(), 1.0f);
  // Variant names are case-sensitive.
  EXPECT_FALSE(ui.GetVariantConfig("SD").has_value());
  // An unknown variant gives no path; only a listed variant with an empty folder falls back to the
  // bundle's own srcPath.
  EXPECT_FALSE(ui.GetVariantSrcPath("ld").has_value());
}

TEST_F(GameResSettingTest, ABundleWithoutVariantsAnswersNone) {
  const Config& maps = setting.assetBundlePaths[1];
  EXPECT_FALSE(maps.GetVariantConfig("sd").has_value());
  EXPECT_FALSE(maps.GetVariantSrcPath("sd").has_value());
}

TEST_F(GameResSettingTest, SavesAndReadsBackTheSameSetting) {
  GameResSetting copy;
  copy.FromJson(setting.ToJson());
  // Comparing the JSON forms covers the nested bundles and variants without an equality operator
  // on the setting.
  EXPECT_EQ(copy.ToJson(), setting.ToJson());
  EXPECT_EQ(*copy.assetBundlePaths[0].GetVariantSrcPath("sd"), "Assets/Game/UI_sd");
}

TEST(GameResSettingDefaults, NewObjectsAreEmpty) {
  Config config;
  EXPECT_TRUE(config.srcPath.empty());
  EXPECT_TRUE(config.outputName.empty());
  EXPECT_TRUE(config._filterKey.empty());
  EXPECT_FALSE(config.variants().has_value());
  EXPECT_FALSE(config.hasVariant());
}

}  // namespace

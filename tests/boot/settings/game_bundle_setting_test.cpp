/*
 * Checks how the `GameBundleSetting` singleton answers from a JSON resource registered as
 * "bundleSetting". Each test reaches the setting through `INSTANCE()`, so the resource has to be
 * registered first; a test that wants other content changes the resources and destroys the
 * instance, and the next `INSTANCE()` reads again. Two views are compared throughout: the ordered
 * list, which follows edits directly, and the look-ups by name, which follow them after
 * `ToJson()`.
 */
#include "boot/settings/game_bundle_setting.h"

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "support/engine_test.h"

namespace {

using qv::GameAssetBundle;
using qv::GameBundleSetting;

// The name "x" stands under two manifests so that a look-up with a manifest and one without give
// different answers. "ui" has an empty hash, and the entries without "size" or "isOnlyInPackage"
// rely on defaults.
constexpr const char* kSetting = R"({"bundles": [
  {"bundleName": "x", "manifestName": "Game", "hash": "h-game", "size": 10, "isOnlyInPackage": true},
  {"bundleName": "x", "manifestName": "LuaPlugins", "hash": "h-lua", "size": 20},
  {"bundleName": "ui", "manifestName": "Game", "hash": ""},
  {"bundleName": "maps", "manifestName": "Game", "hash": "h-maps"},
  {"bundleName": "lua2", "manifestName": "LuaPlugins", "hash": "h-lua2"}
]})";

class GameBundleSettingTest : public qvtest::EngineTest {
 protected:
  // Registration only stores the text under its name; no test has asked for the instance yet, so
  // the first `Setting()` call sees this JSON.
  GameBundleSettingTest() { engine::Resources::Register("bundleSetting", kSetting); }
  GameBundleSetting& Setting() { return *GameBundleSetting::INSTANCE(); }
  std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    for (const auto& b : Setting().GetAllPackageBundles()) names.push_back(b.manifestName + "/" + b.bundleName);
    return names;
  }
};

TEST_F(GameBundleSettingTest, LooksUpTheFirstEntryOfANameWithinAManifestWhenOneIsGiven) {
  EXPECT_EQ(Setting().GetBundleHash("x"), "h-game");
  EXPECT_EQ(Setting().GetBundleHash("x", "LuaPlugins"), "h-lua");
  // A manifest that lacks the name gives an empty hash; the look-up does not fall back to the "x"
  // of another manifest.
  EXPECT_EQ(Setting().GetBundleHash("x", "Other"), "");
  EXPECT_EQ(Setting().GetBundleHash("absent"), "");
  auto bundle = Setting().GetBundle("x", "LuaPlugins");
  ASSERT_TRUE(bundle.has_value());
  EXPECT_EQ(bundle->size, 20);
  EXPECT_FALSE(bundle->isOnlyInPackage);
  EXPECT_TRUE(Setting().GetBundle("x")->isOnlyInPackage);
  EXPECT_EQ(Setting().GetBundle("absent"), std::nullopt);
}

TEST_F(GameBundleSettingTest, OnlyANonEmptyMatchingHashIsTheSameHash) {
  EXPECT_TRUE(Setting().IsBundleSameHash("h-lua", "x", "LuaPlugins"));
  EXPECT_FALSE(Setting().IsBundleSameHash("h-game", "x", "LuaPlugins"));
  EXPECT_FALSE(Setting().IsBundleSameHash("", "ui", "Game")) << "even when the packaged hash is empty too";
  EXPECT_FALSE(Setting().IsBundleSameHash("h", "absent"));
}

TEST_F(GameBundleSettingTest, EditsShowInTheListAtOnceAndInLookUpsOnlyAfterSaving) {
  // The edit matches on the bundle name alone: it overwrites the first "x", which belonged to
  // "Game", in place, so "Other/x" takes position 0 and "LuaPlugins/x" stays. "added" matches
  // nothing and goes to the end.
  Setting().SetBundle("x", "Other", "h-new", 5, false);
  Setting().SetBundle("added", "Game", "h-added", 7, true);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Other/x", "LuaPlugins/x", "Game/ui", "Game/maps",
                                                     "LuaPlugins/lua2", "Game/added"}));
  EXPECT_EQ(Setting().GetBundleHash("x"), "h-game");
  EXPECT_EQ(Setting().GetBundleHash("added"), "");
  // `ToJson()` is more than a read here: it also brings the look-ups up to date, so the old
  // answers have to be checked before it.
  nlohmann::json saved = Setting().ToJson();
  EXPECT_EQ(Setting().GetBundleHash("x"), "h-new");
  EXPECT_EQ(Setting().GetBundleHash("added", "Game"), "h-added");
  EXPECT_EQ(saved["bundles"].size(), 6u);
  EXPECT_EQ(saved["bundles"][5]["isOnlyInPackage"], true);
}

TEST_F(GameBundleSettingTest, RemoveBundleDropsAManifestsEntriesOrOneNameAndKeepsTheOrder) {
  Setting().RemoveBundle("Game", "maps");
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Game/x", "LuaPlugins/x", "Game/ui", "LuaPlugins/lua2"}));
  // "maps" is already gone, so this drops the two remaining "Game" entries, "x" and "ui", and four
  // entries become two.
  Setting().RemoveBundle("Game");
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"LuaPlugins/x", "LuaPlugins/lua2"}));
  Setting().RemoveBundle("Nothing");
  EXPECT_EQ(ListedNames().size(), 2u);
}

TEST_F(GameBundleSettingTest, TheListIsACopy) {
  auto list = Setting().GetAllPackageBundles();
  list.clear();
  EXPECT_EQ(Setting().GetAllPackageBundles().size(), 5u);
}

TEST_F(GameBundleSettingTest, MissingFieldsOfAnEntryKeepTheirDefaults) {
  engine::Resources::Register("bundleSetting", R"({"bundles": [{"bundleName": "only"}]})");
  // The living instance would keep the fixture's five entries; destroying it makes the next
  // `Setting()` load the replacement.
  engine::DestroyImmediate(GameBundleSetting::INSTANCE());
  auto bundle = Setting().GetBundle("only");
  ASSERT_TRUE(bundle.has_value());
  EXPECT_EQ(*bundle, (GameAssetBundle{"only", "", "", 0, false}));
}

TEST_F(GameBundleSettingTest, AMissingResourceGivesAnEmptyList) {
  engine::Resources::Clear();
  engine::DestroyImmediate(GameBundleSetting::INSTANCE());
  EXPECT_TRUE(Setting().GetAllPackageBundles().empty());
  EXPECT_EQ(Setting().GetBundleHash("x"), "");
  EXPECT_TRUE(log_.Contains("built-in resource \"bundleSetting\" not found"));
}

}  // namespace

#include "tools/package/content_package.h"

#include <nlohmann/json.hpp>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/text_asset.h"
#include "lua/signed_script.h"
#include "support/engine_test.h"
#include "tools/scriptsign/script_keys.h"

namespace {

using nlohmann::json;

class PackageTest : public qvtest::EngineTest {
 protected:
  json Json(const std::string& relative) { return json::parse(qvtest::ReadFile(temp_ / "out" / relative)); }
};

TEST_F(PackageTest, TheDemoSourceBecomesABootableContentFolder) {
  auto result = qvpackage::PackageContent(QV_DEMO_DIR, temp_ / "out", temp_ / "keys");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.bundles, 4) << "gamemain + LuaPlugins, ui + GameRes";

  json scenes = Json("scenes.json");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["name"], "Start");
  EXPECT_EQ(scenes[1]["path"], "Scenes/Main.json");

  const qvsign::ScriptKeys keys = qvsign::ReadKeyFolder(temp_ / "keys");
  json build = Json("Resources/buildSetting.json");
  EXPECT_EQ(build["appVersion"], "1.0.0");
  EXPECT_EQ(build["luaKey"], keys.scriptKey);
  EXPECT_EQ(build["luaPublicKey"], keys.publicKey);
  EXPECT_FALSE(qvtest::ReadFile(temp_ / "out" / "Resources" / "buildSetting.json").find(keys.privateKey) !=
               std::string::npos)
      << "the private half never reaches the package";

  json bundles = Json("Resources/bundleSetting.json")["bundles"];
  std::vector<std::string> names;
  for (const auto& b : bundles) names.push_back(b["manifestName"].get<std::string>() + "/" + b["bundleName"].get<std::string>());
  EXPECT_EQ(names, (std::vector<std::string>{"LuaPlugins/gamemain", "LuaPlugins/LuaPlugins", "GameRes/ui", "GameRes/GameRes"}));
  EXPECT_TRUE(std::filesystem::exists(temp_ / "out" / "Resources" / "LuaEnv" / "plugin.txt"));

  engine::AssetBundle* plugin = engine::AssetBundle::LoadFromFile((temp_ / "out" / "gamemain").string());
  ASSERT_NE(plugin, nullptr);
  const char* mainPath = "Assets/LuaPlugins/gamemain/main.lua.bytes";
  ASSERT_TRUE(plugin->Contains(mainPath));
  auto* text = plugin->LoadAsset<engine::TextAsset>(mainPath);
  ASSERT_NE(text, nullptr);
  auto script = qv::OpenSignedScript(mainPath, text->bytes(), {keys.publicKey, keys.scriptKey});
  ASSERT_TRUE(script.has_value());
  std::string source(script->begin(), script->end());
  EXPECT_NE(source.find("gamemain is running"), std::string::npos);
}

TEST_F(PackageTest, KeysAreMadeOnceAndABrokenSourceFailsWithAReason) {
  ASSERT_TRUE(qvpackage::PackageContent(QV_DEMO_DIR, temp_ / "a", temp_ / "keys").ok);
  const std::string firstKey = qvtest::ReadFile(temp_ / "keys" / qvsign::kScriptKeyFile);
  ASSERT_TRUE(qvpackage::PackageContent(QV_DEMO_DIR, temp_ / "b", temp_ / "keys").ok);
  EXPECT_EQ(qvtest::ReadFile(temp_ / "keys" / qvsign::kScriptKeyFile), firstKey) << "existing keys are kept";

  qvtest::WriteFile(temp_ / "src" / "content.json", "{not json");
  auto result = qvpackage::PackageContent(temp_ / "src", temp_ / "c", temp_ / "keys");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("content.json"), std::string::npos);
}

}  // namespace

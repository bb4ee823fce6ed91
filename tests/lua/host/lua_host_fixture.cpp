/*
 * Prepares a script host for tests from real parts: settings and a start-up scene, signed sources,
 * built bundles and the loading done by LuaManager. StartWithPlugins runs the whole path, from
 * StartHost through packing and loading to the plugin environment, and tests that need another
 * order call the steps themselves. Signing and opening depend on one shared key set, which the
 * constructor puts into the settings and PackScriptBundles signs with.
 */
#include "lua_host_fixture.h"

#include <nlohmann/json.hpp>

#include "boot/settings/game_bundle_setting.h"
#include "engine/assets/resources.h"
#include "engine/core/facades.h"
#include "engine/luart/lua_environment.h"
#include "engine/luart/lua_ref.h"
#include "lua/host_lua.h"
#include "resources/game_res_loader.h"
#include "tools/content/content_builder.h"
#include "tools/scriptsign/script_signer.h"

namespace luahost {

namespace {
// Makes the registry; plugins add their entries from their main scripts.
constexpr const char* kPluginEnv = "plugins = plugins or {}\nenvRuns = (envRuns or 0) + 1\n";
}  // namespace

std::string PluginDir(const std::string& name) { return "Assets/LuaPlugins/" + name; }

ScriptBundle Plugin(const std::string& name, const std::string& main) {
  return {name, PluginDir(name), {{PluginDir(name) + "/main", main}}, {}};
}

LuaHostTest::LuaHostTest() {
  // Registered in the constructor so that the settings are in place before a test can start the
  // host.
  engine::Resources::Register("buildSetting",
                              nlohmann::json{{"luaKey", Keys().scriptKey}, {"luaPublicKey", Keys().publicKey}}.dump());
  engine::Resources::Register("bundleSetting", R"({"bundles": []})");
  engine::Resources::Register("LuaEnv/plugin", kPluginEnv);
  startupScenePath_ = (temp_ / "startup.json").string();
  // The marker object lets a test see that scene 0 was loaded.
  qvtest::WriteFile(startupScenePath_, R"({"objects": [{"name": "StartUpMarker"}]})");
  engine().SetBuildScenes({{"StartUp", startupScenePath_}});
}

LuaHostTest::~LuaHostTest() {
  // A test may already have reset the engine; then there is no host left to destroy here.
  if (engine_) qv::LuaManager::Destroy();
}

const qvsign::ScriptKeys& LuaHostTest::Keys() {
  // Key generation is slow: one set per program.
  static const qvsign::ScriptKeys keys = qvsign::GenerateScriptKeys();
  return keys;
}

void LuaHostTest::StartHost() {
  const engine::Routine setup = qv::LuaManager::Setup();
  // Setup ends only in a later frame, so frames must run here. A failed ASSERT leaves just this
  // helper, and the calling test goes on.
  ASSERT_TRUE(FramesUntil([&] { return setup.done(); }));
  ASSERT_TRUE(qv::LuaManager::isInited());
}

void LuaHostTest::StartWithPlugins(const std::vector<ScriptBundle>& bundles) {
  StartHost();
  PackScriptBundles(bundles);
  ASSERT_TRUE(LoadScriptBundles());
  qv::LuaManager::LoadPluginEnv();
  ASSERT_TRUE(qv::LuaManager::IsPluginEnvInited());
}

void LuaHostTest::PackScriptBundles(const std::vector<ScriptBundle>& bundles) {
  const std::filesystem::path sources = temp_ / "lua-src";
  const std::filesystem::path packed = temp_ / "lua-packed";
  // Both work folders are emptied, or a second pack in the same test would also contain the first
  // one's scripts.
  std::filesystem::remove_all(sources);
  std::filesystem::remove_all(packed);
  qvcontent::BuildPlan plan;
  // The builder reads the signed output, not the plain sources.
  plan.sourceRoot = packed;
  plan.outputDir = engine::Application::streamingAssetsPath();
  plan.manifestName = qv::LuaManager::LUA_MANIFEST;
  for (const ScriptBundle& bundle : bundles) {
    // A script "Assets/LuaPlugins/game/main" is written as main.lua below the source folder and
    // reaches the packed folder by signing; raw files go there directly and stay unsigned.
    for (const auto& [path, source] : bundle.scripts) qvtest::WriteFile(sources / (path + ".lua"), source);
    for (const auto& [path, bytes] : bundle.rawFiles) qvtest::WriteFile(packed / path, bytes);
    std::filesystem::create_directories(packed / bundle.folder);
    plan.bundles.push_back({bundle.name, bundle.folder, {}});
  }
  // With raw files only, no script has created this folder, yet the signer is still handed it.
  std::filesystem::create_directories(sources);
  qvsign::SignScriptFolder(sources, packed, Keys());
  const qvcontent::BuildResult built = qvcontent::BuildContent(plan);
  ASSERT_TRUE(built.ok) << built.error;

  qv::GameBundleSetting* setting = qv::GameBundleSetting::INSTANCE();
  // Entries of an earlier pack go, so that the list holds only the hashes of the files just built.
  setting->bundles.clear();
  const std::string manifest = qv::LuaManager::LUA_MANIFEST;
  setting->bundles.push_back({manifest, manifest, built.manifest.hash.ToString(), 0, false});
  for (const qvcontent::BuiltBundle& bundle : built.bundles) {
    setting->bundles.push_back({bundle.name, manifest, bundle.hash.ToString(), 0, false});
  }
}

bool LuaHostTest::LoadScriptBundles(std::optional<qv::LuaManager::ResHashes> resHashes) {
  // Empty means not reported yet, which a plain bool could not tell from a failed load. If no
  // report comes before FramesUntil gives up, the result is false.
  std::optional<bool> result;
  qv::LuaManager::LoadBundles(std::nullopt, "", std::nullopt, std::move(resHashes),
                              qv::LuaManager::LoadDoneCallback([&](bool ok) { result = ok; }));
  FramesUntil([&] { return result.has_value(); });
  return result.value_or(false);
}

bool LuaHostTest::RunLua(const std::string& code) { return qvtest::RunHostLua(code); }

std::optional<std::string> LuaHostTest::GlobalText(const std::string& name) { return qvtest::HostGlobalText(name); }

}  // namespace luahost

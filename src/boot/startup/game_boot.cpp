#include "boot/startup/game_boot.h"

#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <sstream>

#include "boot/settings/game_build_setting.h"
#include "boot/startup/boot_outcome.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "lua/lua_manager.h"
#include "resources/game_res_loader.h"
#include "services/database/game_local_db.h"
#include "services/logging/qv_debug.h"
#include "services/perf/game_perf.h"
#include "services/utils/c_utils.h"
#include "ui/framework/ui_assembly_cache.h"

namespace qv {

namespace {

constexpr std::string_view kBootVersionKey = "GameBootVersion";
constexpr std::string_view kPackageFile = "/AssetBundles.json";

bool IsKeptScene(const std::string& name) { return name == "Main" || name == "PreLoading"; }

// The loader takes the package's maps as shared values; an absent map stays absent.
template <class T>
std::shared_ptr<const T> Shared(std::optional<T> value) {
  return value ? std::make_shared<const T>(std::move(*value)) : nullptr;
}

// The function in the script global "main", as an identity; null when it holds none. Read raw,
// so that no script metamethod runs outside a protected call.
const void* MainFunction() {
  lua_State* L = LuaManager::L();
  if (L == nullptr) return nullptr;
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_pushliteral(L, "main");
  lua_rawget(L, -2);
  const void* main = lua_isfunction(L, -1) ? lua_topointer(L, -1) : nullptr;
  lua_pop(L, 2);
  return main;
}

}  // namespace

BootOutcome& BootOutcome::Current() { return engine::Engine::Current().Module<BootOutcome>(); }

bool GameBoot::bootPluginLaunched() { return BootOutcome::Current().launched; }

std::string GameBoot::dataPath() {
  const engine::AppInfo& app = engine::Application::info();
  return app.isEditor ? app.dataPath + "/../Cache" : app.persistentDataPath;
}

void GameBoot::Start() { StartCoroutine(Boot()); }

engine::Routine GameBoot::UnloadAllScenesExceptMainAndPreloading() {
  engine::Engine& e = engine::Engine::Current();
  std::vector<engine::Scene> doomed;
  for (const engine::Scene& scene : e.loadedScenes())
    if (!IsKeptScene(scene.name())) doomed.push_back(scene);
  for (const engine::Scene& scene : doomed) {
    auto op = e.UnloadSceneAsync(scene);
    if (op) co_await op;
  }
}

GameBoot::VersionPackage GameBoot::CheckVersion() {
  const std::string path = dataPath() + std::string(kPackageFile);
  const std::string& appVersion = GameBuildSetting::appVersion();
  GameLocalDB* db = GameLocalDB::INSTANCE();
  std::error_code ec;
  if (db->GetValue(kBootVersionKey) != appVersion) {
    std::filesystem::remove(path, ec);
    db->SetValue(kBootVersionKey, appVersion);
    return {};
  }
  if (!std::filesystem::exists(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (auto package = VersionPackage::Parse(text.str(), &error)) return std::move(*package);
  // A package the scripts can no longer read would stop every later boot the same way; drop
  // it so that they fetch fresh version data.
  QVDebug::LogError("the version package " + path + " is unreadable and was deleted: " + error);
  std::filesystem::remove(path, ec);
  return {};
}

// Awaited routines and their arguments are named locals: temporaries inside a co_await
// expression are not reliably destroyed once by every compiler we build with.
engine::Routine GameBoot::Boot() {
  GamePerf::Begin("BOOT");
  GamePerf::Begin("BOOT_PreUnload");
  if (engine::GameObject* loading = engine::GameObject::FindWithTag("BootLoading")) engine::DestroyImmediate(loading);
  engine::Routine unload = StartCoroutine(UnloadAllScenesExceptMainAndPreloading());
  co_await unload;
  LuaManager::Reset();
  GameResLoader::Reset();
  CUtils::SystemGC();
  GamePerf::End();

  GamePerf::Begin("BOOT_LuaSetup");
  UIAssemblyCache::set_LoadMode(UIAssemblyLoadMode::Custom);
  engine::Routine setup = LuaManager::Setup();
  co_await setup;
  GamePerf::End();

  GamePerf::Begin("BOOT_VersionCheck");
  const VersionPackage package = CheckVersion();
  GamePerf::End();

  GamePerf::Begin("BOOT_MANIFEST");
  for (const std::string& manifest : bootManifests) {
    // A manifest that fails to load does not stop the boot.
    engine::Routine load = GameResLoader::INSTANCE()->CoroutineLoadManifestBundles(
        manifest, package.GetManifestHash(manifest).value_or(""), package.GetManifestUrls(manifest),
        Shared(package.GetResHashes(manifest)), Shared(package.GetResUrls(manifest)), nullptr, GameResLoadMode::None);
    co_await load;
  }
  GamePerf::End();

  GamePerf::Begin("BOOT_Lua");
  const std::string lua = LuaManager::LUA_MANIFEST;
  engine::Ref<GameBoot> self(this);
  Action onLoaded = [self] {
    if (GameBoot* boot = self.get()) boot->OnBootDone();
  };
  engine::Routine scripts =
      LuaManager::LoadBundles(package.GetManifestUrls(lua), package.GetManifestHash(lua).value_or(""),
                              package.GetResUrls(lua), package.GetResHashes(lua), onLoaded);
  co_await scripts;
}

void GameBoot::OnBootDone() {
  LuaManager::LoadPluginEnv();
  GamePerf::End();  // BOOT_Lua
  GamePerf::End();  // BOOT
  // A global "main" left by an earlier script is not the plugin's: the launch must leave its own.
  const void* earlierMain = MainFunction();
  BootOutcome& outcome = BootOutcome::Current();
  outcome.bootPlugin = bootLuaPlugin;
  if (!LuaManager::LaunchPlugin(bootLuaPlugin)) return;
  outcome.launched = true;
  const void* main = MainFunction();
  outcome.hasMain = main != nullptr && main != earlierMain;
}

}  // namespace qv

#include "boot/startup/game_boot.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "boot/settings/game_build_setting.h"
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

struct BootRecord {
  explicit BootRecord(engine::Engine&) {}
  bool launched = false;
};

}  // namespace

bool GameBoot::bootPluginLaunched() { return engine::Engine::Current().Module<BootRecord>().launched; }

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
  if (engine::GameObject* loading = engine::GameObject::FindWithTag("BootLoading"))
    engine::DestroyImmediate(loading);
  engine::Routine unload = StartCoroutine(UnloadAllScenesExceptMainAndPreloading());
  co_await unload;
  LuaManager::Reset();
  GameResLoader::Reset();
  CUtils::SystemGC();
  GamePerf::End();

  GamePerf::Begin("BOOT_LuaSetup");
  QuorvanUI::UIAssemblyCache::set_LoadMode(QuorvanUI::UIAssemblyLoadMode::Custom);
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
  engine::Routine scripts = LuaManager::LoadBundles(package.GetManifestUrls(lua), package.GetManifestHash(lua).value_or(""),
                                                    package.GetResUrls(lua), package.GetResHashes(lua), onLoaded);
  co_await scripts;
}

void GameBoot::OnBootDone() {
  LuaManager::LoadPluginEnv();
  GamePerf::End();  // BOOT_Lua
  GamePerf::End();  // BOOT
  if (LuaManager::LaunchPlugin(bootLuaPlugin)) engine::Engine::Current().Module<BootRecord>().launched = true;
}

}  // namespace qv

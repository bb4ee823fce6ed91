// The host's life, its environment and the plugin registry.
#include "lua/lua_manager.h"

#include <algorithm>

#include <filesystem>
#include <system_error>

#include "boot/settings/game_build_setting.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/core/log.h"
#include "engine/core/scene_singleton.h"
#include "engine/luart/lua_environment.h"
#include "engine/luart/lua_protected.h"
#include "engine/luart/lua_ref.h"
#include "lua/lua_thrift_dll.h"
#include "resources/game_res_loader.h"
#include "services/database/game_local_db.h"
#include "services/game_state/game_state.h"
#include "services/logging/qv_debug.h"
#include "services/reports/game_reporter.h"
#include "services/utils/c_utils.h"

namespace qv {

namespace {

constexpr std::string_view kPluginsGlobal = "plugins";
constexpr std::string_view kUnloadFunction = "__unload";
constexpr std::string_view kUseFunction = "use";
constexpr std::string_view kVersionPackageFile = "/AssetBundles.json";
constexpr std::string_view kPreLoadVersionKey = "PreLoadVersion";

// The failed launches in a row of one engine; hosts come and go with each boot restart.
struct LaunchFailures {
  explicit LaunchFailures(engine::Engine&) {}
  int inARow = 0;
  bool restartsExhausted = false;
};

// The script error reporter: every script error, with its traceback, goes to the collection
// server once per distinct text. A plain function, so that every Setup installs the same one.
void ReportScriptError(const std::string& message) {
  GameReporter::INSTANCE()->ReportHttp(message, CUtils::GetDeivceID(), "", true);
}

// The folder of the version package: the persistent-data folder, or next to the data folder
// when running inside the editor.
std::string VersionPackageFolder() {
  if (engine::Application::isEditor()) return engine::Application::dataPath() + "/../Cache";
  return engine::Application::persistentDataPath();
}

// The value at `index` when the host may hold it for scripts: tables, functions, userdata and
// threads; nil, booleans, numbers and texts give an empty reference.
engine::LuaRef ReferenceValueAt(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TTABLE:
    case LUA_TFUNCTION:
    case LUA_TUSERDATA:
    case LUA_TLIGHTUSERDATA:
    case LUA_TTHREAD:
      return engine::LuaRef::At(L, index);
    default:
      return {};
  }
}

// Path helpers of ExtractFullpath, over "/"-separated asset paths.
std::string_view LastComponent(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
std::string_view DirectoryPart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}
// Drops the last extension only: "main.lua.bytes" gives "main.lua".
std::string_view WithoutExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

}  // namespace

struct LuaManager::Environment {
  engine::LuaEnvironment svr;
  engine::LuaTable plugins;  // declared after the state it lives in, so it goes first
};

LuaManager::LuaManager() = default;
LuaManager::~LuaManager() = default;

const std::string& LuaManager::LUA_KEY() { return GameBuildSetting::luaKey(); }

// --- life and set-up ------------------------------------------------------------------------

LuaManager* LuaManager::INSTANCE() { return engine::SceneSingleton<LuaManager>::Get("LuaManager"); }

void LuaManager::Destroy() { engine::SceneSingleton<LuaManager>::DestroyInstance(); }

void LuaManager::Reset() {
  UnloadAll();
  if (LuaManager* live = engine::SceneSingleton<LuaManager>::Live()) live->CloseEnvironment();
  GameState& state = GameState::Current();
  state.onApplicationQuit = nullptr;
  state.onApplicationFocus = nullptr;
}

void LuaManager::DestroyLuaSvr() { CloseEnvironment(); }

void LuaManager::CloseEnvironment() {
  luaSvr_.reset();
  isInited_ = false;
}

bool LuaManager::IsLuaReady() {
  const LuaManager* live = engine::SceneSingleton<LuaManager>::Live();
  return live != nullptr && live->luaSvr_ != nullptr;
}

lua_State* LuaManager::ReadyState() {
  const LuaManager* live = engine::SceneSingleton<LuaManager>::Live();
  return live != nullptr && live->luaSvr_ != nullptr ? live->luaSvr_->svr.L() : nullptr;
}

bool LuaManager::isInited() { return INSTANCE()->isInited_; }

lua_State* LuaManager::L() {
  const LuaManager* host = INSTANCE();
  return host->luaSvr_ ? host->luaSvr_->svr.L() : nullptr;
}

void LuaManager::AddBindings(engine::LuaRegistrar registrar) {
  auto& lists = GameState::Current().bindingLists;
  if (registrar != nullptr && std::find(lists.begin(), lists.end(), registrar) == lists.end())
    lists.push_back(registrar);
}

engine::LuaEnvironmentOptions LuaManager::EnvironmentOptions() {
  engine::LuaEnvironmentOptions options;
  options.openExtraModules = true;
  options.registrars = GameState::Current().bindingLists;
  options.extraModules = LuaThriftDll::Modules();
  return options;
}

engine::Routine LuaManager::Setup() {
  engine::LuaEnvironment::SetErrorHandler(&ReportScriptError);
  LuaManager* host = INSTANCE();
  return host->StartCoroutine(host->_Setup());
}

engine::Routine LuaManager::_Setup() {
  if (isInited_) co_return;
  engine::LuaEnvironment::SetLoader(
      [host = engine::Ref<LuaManager>(this)](std::string& name) { return host ? host->LoadFile(name) : std::nullopt; });
  // A second Setup while the first environment is still being created waits for that one:
  // replacing it would drop the creation half-way and never complete.
  if (!luaSvr_) {
    luaSvr_ = std::make_unique<Environment>();
    auto ready = [host = engine::Ref<LuaManager>(this)] {
      if (host) host->isInited_ = true;
    };
    luaSvr_->svr.Init([](int) {}, std::move(ready), EnvironmentOptions());
  }
  // Ends too when a Reset closes the environment meanwhile, so that no caller waits forever.
  while (!isInited_ && luaSvr_) co_await engine::NextFrame{};
}

engine::Routine LuaManager::AutoBoot() {
  LuaManager* host = INSTANCE();
  return host->StartCoroutine(host->_BootAll());
}

engine::Routine LuaManager::_BootAll() {
  // Named locals: temporaries inside a co_await expression are not reliably destroyed once by
  // every compiler we build with.
  engine::Routine setup = Setup();
  co_await setup;
  engine::Routine bundles = LoadBundles();
  co_await bundles;
  LoadPluginEnv();
  LaunchPlugin(INSTANCE()->autoBootPlugin);
}

// --- plugins --------------------------------------------------------------------------------

engine::LuaRunResult LuaManager::RunFile(const std::string& fileName) {
  if (!luaSvr_) {
    QVDebug::LogError("LuaManager: no Lua environment to run " + fileName);
    return engine::LuaRunResult::NotFound;
  }
  return luaSvr_->svr.DoFile(fileName);
}

bool LuaManager::DoFile(const std::string& fileName) { return RunFile(fileName) == engine::LuaRunResult::Ok; }

void LuaManager::LoadPluginEnv() {
  LuaManager* host = INSTANCE();
  if (IsPluginEnvInited()) return;
  host->RunFile(std::string(kPluginEnvScript));
  // The run may have reset the host's environment; read the registry from what is left.
  if (Environment* lua = host->luaSvr_.get()) {
    lua->plugins = lua->svr.Globals().Get<engine::LuaTable>(kPluginsGlobal).value_or(engine::LuaTable());
  }
}

bool LuaManager::IsPluginEnvInited() {
  const LuaManager* host = INSTANCE();
  return host->luaSvr_ && host->luaSvr_->plugins;
}

bool LuaManager::IsPluginLoaded(const std::string& pluginName) const {
  if (!luaSvr_ || !luaSvr_->plugins) return false;
  const std::optional<engine::LuaRef> entry = luaSvr_->plugins.Get<engine::LuaRef>(pluginName);
  return entry && entry->valid();
}

bool LuaManager::LaunchPlugin(const std::string& pluginName) {
  LuaManager* host = INSTANCE();
  if (host->IsPluginLoaded(pluginName)) return true;
  const engine::LuaRunResult result = host->RunFile("plug://" + pluginName + "/main.lua");
  LaunchFailures& failures = engine::Engine::Current().Module<LaunchFailures>();
  if (result == engine::LuaRunResult::Ok) {
    failures.inARow = 0;
    return true;
  }
  // Whatever kept the main script from running, compile errors included, the boot starts over:
  // otherwise a broken download would leave the boot waiting for a plugin that never runs. A
  // few times only: scripts that are broken in the package itself never run, however often.
  if (++failures.inARow < kMaxFailedLaunches) {
    QVDebug::LogError("LaunchPlugin failed: " + pluginName + ", restarting the boot");
    BootRestart();
    return false;
  }
  failures.restartsExhausted = true;
  engine::Debug::LogError("LaunchPlugin failed: " + pluginName + ", " + std::to_string(failures.inARow) +
                          " failed launches in a row; the boot is not restarted again");
  // The next start of the application still begins from fresh version data.
  DiscardScriptState();
  return false;
}

bool LuaManager::BootRestartsExhausted() {
  return engine::Engine::Current().Module<LaunchFailures>().restartsExhausted;
}

void LuaManager::DiscardScriptState() {
  std::error_code ignored;  // a package that is not there is no error
  std::filesystem::remove(VersionPackageFolder() + std::string(kVersionPackageFile), ignored);
  GameLocalDB::INSTANCE()->SetValue(kPreLoadVersionKey, "");
  UnloadAll();
  GameResLoader::INSTANCE()->UnLoadAssetBundleGroup(LUA_MANIFEST);
}

void LuaManager::BootRestart() {
  DiscardScriptState();
  engine::Engine::Current().LoadScene(0, engine::LoadSceneMode::Single);
}

void LuaManager::Relaunch(const std::string& pluginName) {
  Unload(pluginName);
  LaunchPlugin(pluginName);
}

void LuaManager::Unload(const std::string& pluginName) {
  if (LuaManager* live = engine::SceneSingleton<LuaManager>::Live()) live->UnloadPlugin(pluginName);
}

void LuaManager::UnloadAll() {
  if (LuaManager* live = engine::SceneSingleton<LuaManager>::Live()) live->UnloadPlugins();
}

void LuaManager::UnloadPlugin(const std::string& pluginName) {
  if (!luaSvr_ || !luaSvr_->plugins) return;
  // Held by value: the unload function may reset the host.
  const engine::LuaTable plugins = luaSvr_->plugins;
  const std::optional<engine::LuaTable> entry = plugins.Get<engine::LuaTable>(pluginName);
  if (!entry || !entry->valid()) return;
  if (const std::optional<engine::LuaFunction> unload = entry->Get<engine::LuaFunction>(kUnloadFunction);
      unload && unload->valid()) {
    unload->Call();
  }
  plugins.Set(pluginName, std::optional<bool>());
}

void LuaManager::UnloadPlugins() {
  if (!luaSvr_ || !luaSvr_->plugins) return;
  // The keys are taken first: unloading changes the table under traversal.
  for (const auto& [name, value] : luaSvr_->plugins.Pairs<std::string, engine::LuaRef>()) UnloadPlugin(name);
}

std::vector<std::string> LuaManager::GetPluginList(bool /*containsIgnored*/) const {
  std::vector<std::string> plugins;
  const std::optional<std::vector<std::string>> names = GameResLoader::INSTANCE()->GetGroupAllBundleNames(LUA_MANIFEST);
  if (!names) return plugins;
  for (std::string_view name : *names) {
    if (name == kRefCacheBundle) continue;
    if (name.ends_with(kBundleFileExtension)) name.remove_suffix(kBundleFileExtension.size());
    plugins.emplace_back(name);
  }
  return plugins;
}

void LuaManager::LaunchAllPlugin() {
  for (const std::string& name : GetPluginList(false)) LaunchPlugin(name);
}

engine::LuaRef LuaManager::FindLuaVar(const std::string& pluginName, const std::string& name) {
  lua_State* L = LuaManager::L();
  if (L == nullptr) return {};
  engine::LuaRef found;
  bool pluginFound = false;
  std::string error;
  const bool looked = engine::LuaProtected(
      L,
      [&](lua_State* L) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
        lua_pushlstring(L, kPluginsGlobal.data(), kPluginsGlobal.size());
        lua_rawget(L, -2);
        if (!lua_istable(L, -1)) return 0;
        lua_pushlstring(L, pluginName.data(), pluginName.size());
        lua_rawget(L, -2);
        if (!lua_istable(L, -1)) return 0;
        pluginFound = true;
        lua_pushlstring(L, name.data(), name.size());
        lua_rawget(L, -2);
        found = ReferenceValueAt(L, -1);
        return 0;
      },
      error);
  if (!looked) {
    QVDebug::LogError("LuaManager: looking up " + name + " of plugin " + pluginName + " failed: " + error);
  } else if (!pluginFound) {
    QVDebug::LogError("Can not find plugin named : " + pluginName);
  }
  return found;
}

void LuaManager::UseFile(const std::string& pluginName, const std::string& path) {
  const engine::LuaFunction function = FindLuaVar(pluginName, std::string(kUseFunction)).AsFunction();
  if (function) function.Call(path);
}

void LuaManager::UseFile(const std::string& fullPath) {
  std::string pluginName, filename;
  ExtractFullpath(fullPath, pluginName, filename);
  UseFile(pluginName, filename);
}

void LuaManager::ExtractFullpath(const std::string& fullPath, std::string& pluginName, std::string& filename) {
  const std::map<std::string, std::string, std::less<>>& cache = INSTANCE()->pluginPathCache_;
  std::string_view path = fullPath;
  // Every step shortens the path, so the walk ends at the latest when nothing is left.
  for (;;) {
    filename = WithoutExtension(LastComponent(path));
    path = DirectoryPart(path);
    pluginName = WithoutExtension(LastComponent(path));
    if (pluginName.empty()) return;
    if (auto it = cache.find(pluginName); it != cache.end() && it->second == path) return;
  }
}

// --- engine events --------------------------------------------------------------------------

void LuaManager::Awake() {
  engine::SceneSingleton<LuaManager>::Set(this);
  engine::DontDestroyOnLoad(gameObject());
}

void LuaManager::Start() {
  if (autoBoot) AutoBoot();
}

void LuaManager::OnDestroy() {
  UnloadPlugins();
  CloseEnvironment();
  engine::SceneSingleton<LuaManager>::Release(this);
  GameState& state = GameState::Current();
  state.onApplicationFocus = nullptr;
  state.onApplicationQuit = nullptr;
}

void LuaManager::OnApplicationFocus(bool focus) {
  GameState& state = GameState::Current();
  if (state.onApplicationFocus) state.onApplicationFocus(focus);
}

void LuaManager::OnApplicationQuit() {
  GameState& state = GameState::Current();
  if (state.onApplicationQuit) state.onApplicationQuit();
  state.GameRunning = false;
}

}  // namespace qv

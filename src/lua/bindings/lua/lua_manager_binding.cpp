// LuaManager: the Lua host as scripts reach it. The component has no constructor for scripts.
// Lists of texts cross as sequence tables; the per-bundle maps of the version package as tables
// {bundle = hash} and {bundle = {url, ...}}. The running flag and the focus and quit callbacks
// are the engine's GameState, shown as members of the host.
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/luart/lua_class.h"
#include "engine/luart/lua_ref.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/lua/lua_host_bindings.h"
#include "lua/bindings/resources/lua_res_maps.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/lua_manager.h"
#include "services/game_state/game_state.h"

namespace qv {

namespace {

using TextArray = lua_values::LuaArray<std::string>;

// The host's Lua state, which scripts see as a light userdata (nil without an environment).
struct StateHandle {
  lua_State* L = nullptr;
};

}  // namespace

}  // namespace qv

namespace engine {

template <>
struct LuaType<qv::StateHandle> {
  static int Push(lua_State* L, const qv::StateHandle& v) {
    if (v.L == nullptr) {
      lua_pushnil(L);
    } else {
      lua_pushlightuserdata(L, v.L);
    }
    return 1;
  }
};

}  // namespace engine

namespace qv {

namespace {

using res_maps::HashesOf;
using res_maps::UrlsOf;

StateHandle State() { return {LuaManager::L()}; }

// The routine form; its callback takes no arguments (the boolean form is not for scripts).
engine::Routine LoadBundles(std::optional<TextArray> manifestUrls, std::optional<std::string> manifestHash,
                            engine::LuaTable resUrls, engine::LuaTable resHashes, Action onLoadDone) {
  std::optional<std::vector<std::string>> urls;
  if (manifestUrls) urls = std::move(manifestUrls->items);
  return LuaManager::LoadBundles(std::move(urls), manifestHash.value_or(""), UrlsOf(resUrls), HashesOf(resHashes),
                                 std::move(onLoadDone));
}

void LoadLuaBundles(TextArray bundleList, engine::LuaTable resUrls, engine::LuaTable resHashes,
                    LuaManager::LoadDoneCallback onLoadDone) {
  auto list = std::make_shared<std::vector<std::string>>(std::move(bundleList.items));
  LuaManager::LoadLuaBundles(std::move(list), UrlsOf(resUrls), HashesOf(resHashes), std::move(onLoadDone));
}

TextArray GetPluginList(LuaManager& self, bool containsIgnored) { return {self.GetPluginList(containsIgnored)}; }
void UseFile2(const std::string& pluginName, const std::string& path) { LuaManager::UseFile(pluginName, path); }
void UseFile1(const std::string& fullPath) { LuaManager::UseFile(fullPath); }
// Scripts get the two out texts: plugin name, then file name.
std::tuple<std::string, std::string> ExtractFullpath(const std::string& fullPath) {
  std::string pluginName;
  std::string filename;
  LuaManager::ExtractFullpath(fullPath, pluginName, filename);
  return {pluginName, filename};
}
bool ExistFile(const std::string& pluginName, const std::string& fileName) {
  return LuaManager::ExistFile(pluginName, fileName);
}

bool GameRunning() { return GameState::Current().GameRunning; }
void SetGameRunning(bool running) { GameState::Current().GameRunning = running; }
Callback<void(bool)>& FocusCallback() { return GameState::Current().onApplicationFocus; }
Action& QuitCallback() { return GameState::Current().onApplicationQuit; }

TextArray SearchPaths(LuaManager& self) { return {self.pluginSearchPathInEditor}; }
void SetSearchPaths(LuaManager& self, TextArray paths) { self.pluginSearchPathInEditor = std::move(paths.items); }

}  // namespace

void Lua_LuaManager::reg(lua_State* L) {
  engine::LuaClass<LuaManager>(L, "LuaManager")
      .Base<engine::Behaviour>()
      .StaticProperty<&LuaManager::LUA_KEY>("LUA_KEY")
      .StaticField<&LuaManager::LUA_MANIFEST>("LUA_MANIFEST")
      .StaticProperty<nullptr, &LuaCallbackSlotSetter<&FocusCallback>>("onApplicationFocus")
      .StaticProperty<nullptr, &LuaCallbackSlotSetter<&QuitCallback>>("onApplicationQuit")
      .StaticProperty<&GameRunning, &SetGameRunning>("GameRunning")
      .Field<&LuaManager::mode>("mode")
      .Property<&SearchPaths, &SetSearchPaths>("pluginSearchPathInEditor")
      .Field<&LuaManager::autoBoot>("autoBoot")
      .Field<&LuaManager::autoBootPlugin>("autoBootPlugin")
      .StaticProperty<&LuaManager::INSTANCE>("INSTANCE")
      .StaticProperty<&LuaManager::actualRunMode>("actualRunMode")
      .StaticProperty<&LuaManager::IsPluginEnvInited>("IsPluginEnvInited")
      .StaticProperty<&LuaManager::isInited>("isInited")
      .StaticProperty<&State>("L")
      .Static<&LuaManager::Destroy>("Destroy")
      .Static<&LuaManager::Reset>("Reset")
      .Method<&LuaManager::DestroyLuaSvr>("DestroyLuaSvr")
      .Static<&LuaManager::IsLuaReady>("IsLuaReady")
      .Static<&LuaManager::Setup>("Setup")
      .Static<&LuaManager::AutoBoot>("AutoBoot")
      .Static<&LoadBundles>("LoadBundles")
      .Static<&LoadLuaBundles>("LoadLuaBundles")
      .Static<&LuaManager::LoadPluginEnv>("LoadPluginEnv")
      .Static<&LuaManager::LaunchPlugin>("LaunchPlugin")
      .Method<&LuaManager::IsPluginLoaded>("IsPluginLoaded")
      .Method<&LuaManager::DoFile>("DoFile")
      .Static<&LuaManager::Relaunch>("Relaunch")
      .Static<&LuaManager::Unload>("Unload")
      .Static<&LuaManager::UnloadAll>("UnloadAll")
      .Method<&GetPluginList>("GetPluginList")
      .Method<&LuaManager::LaunchAllPlugin>("LaunchAllPlugin")
      .Static<&LuaManager::FindLuaVar>("FindLuaVar")
      .Static<&UseFile1, &UseFile2>("UseFile")
      .Static<&ExtractFullpath>("ExtractFullpath")
      .Static<&ExistFile>("ExistFile")
      .Static<&LuaManager::GetPluginPath>("GetPluginPath");
}

}  // namespace qv

// The Lua host: one scene component, kept across scene loads, that owns the application's Lua
// environment. It installs the script loader (files of the device, signed plugin files of the
// script bundle group "LuaPlugins", built-in text resources) and the script error reporter,
// loads the script bundles, runs the plugin environment script that makes the registry table
// "plugins", and launches, relaunches and unloads plugins. When the boot plugin cannot be
// launched it performs the boot restart: the downloaded version state goes and scene 0 loads,
// which boots the application again from scratch.
//
// Main thread only. Routines run on the host's object and end with it; callbacks of the
// resource loader that arrive after the host is gone do nothing but report.
//
// The Lua runtime's types are only declared here, so that users of the host need no Lua headers.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "services/queue/callback.h"
#include "services/version/version_package.h"

struct lua_State;

namespace engine {
class LuaRef;
struct LuaEnvironmentOptions;
using LuaRegistrar = void (*)(lua_State* L);
enum class LuaRunResult;
}  // namespace engine

namespace qv {

// Stored on the host and shown to scripts; nothing consults it.
enum class LuaRunMode { Editor = 0, AssetBundle = 1 };

class LuaManager : public engine::Behaviour {
 public:
  // The resource loader's forms: bundle name -> hash, bundle name -> download addresses, and a
  // bundle list that a chain of loads consumes from the front.
  using ResHashes = std::map<std::string, std::string>;
  using ResUrls = std::map<std::string, UrlList>;
  using BundleList = std::shared_ptr<std::vector<std::string>>;
  using LoadDoneCallback = Callback<void(bool)>;

  // The script bundle group, its manifest and the bundle settings' name for both.
  static inline const std::string LUA_MANIFEST = "LuaPlugins";
  // The script bundle that holds the GUID table and no plugin.
  static constexpr std::string_view kRefCacheBundle = "refcache";
  // Bundle files may carry this extension; plugin names never do.
  static constexpr std::string_view kBundleFileExtension = ".bundle";
  // The built-in script that makes the plugin registry.
  static constexpr std::string_view kPluginEnvScript = "LuaEnv/plugin.txt";

  // The script key: its UTF-8 bytes decrypt every signed script file. A build setting, so that
  // no key lives in the code; never log it.
  static const std::string& LUA_KEY();

  // The running flag and the focus and quit callbacks that scripts reach as LuaManager.GameRunning,
  // LuaManager.onApplicationFocus and LuaManager.onApplicationQuit are the engine's GameState.

  // --- fields set on the component --------------------------------------------------------
  LuaRunMode mode = LuaRunMode::Editor;
  // Folders under which plugin directories are looked for, first match wins.
  std::vector<std::string> pluginSearchPathInEditor{"Assets/LuaPlugins"};
  // Boot by itself when the component starts, launching `autoBootPlugin`.
  bool autoBoot = false;
  std::string autoBootPlugin;

  // Scripts always come from the script bundles, whatever `mode` says.
  static LuaRunMode actualRunMode() { return LuaRunMode::AssetBundle; }

  // --- life and set-up --------------------------------------------------------------------
  // The registered host, else the first one in the loaded scenes, else a new object "LuaManager".
  static LuaManager* INSTANCE();
  // Destroys the host's object at once (its destroy hook runs before this returns).
  static void Destroy();
  // Unloads the plugins, destroys the environment and forgets the registry, clears the focus
  // and quit callbacks. The object stays; Setup makes a new environment.
  static void Reset();
  // Destroys the environment without unloading plugins or touching the callbacks.
  void DestroyLuaSvr();
  // Whether a host exists and has an environment.
  static bool IsLuaReady();
  // The live host's Lua state, or null when there is no host or it has no environment (never
  // makes a host, unlike L()).
  static lua_State* ReadyState();
  // Whether INSTANCE's environment has finished its creation.
  static bool isInited();
  // INSTANCE's Lua state; null without an environment.
  static lua_State* L();
  // Installs the script error reporter and starts the routine that creates the environment;
  // the handle ends once the environment is ready (at once when it already is).
  static engine::Routine Setup();
  // Set-up, script bundles, plugin environment and the launch of `autoBootPlugin`.
  static engine::Routine AutoBoot();

  // --- script bundles ---------------------------------------------------------------------
  // Loads the script bundles from the packaged copy by default.
  static engine::Routine LoadBundles();
  // Loads the manifest "LuaPlugins" and all its bundles; `onLoadDone` (may be empty) is called
  // once loading has ended, successful or not, and the handle ends then too.
  static engine::Routine LoadBundles(std::optional<std::vector<std::string>> manifestUrls, std::string manifestHash,
                                     std::optional<ResUrls> resUrls, std::optional<ResHashes> resHashes,
                                     Action onLoadDone);
  // As above, reporting success: a missing hash is the packaged one, missing URLs are the
  // manifest's own name. After every bundle loaded, the plugin path cache is rebuilt.
  static void LoadBundles(std::optional<std::vector<std::string>> manifestUrls, std::string manifestHash,
                          std::optional<ResUrls> resUrls, std::optional<ResHashes> resHashes,
                          LoadDoneCallback onLoadDone);
  // Loads the named script bundles one after another, taking each off the front of the list;
  // the first failure ends the chain with false.
  static void LoadLuaBundles(BundleList bundleList, std::optional<ResUrls> resUrls, std::optional<ResHashes> resHashes,
                             LoadDoneCallback onLoadDone);

  // --- bindings ---------------------------------------------------------------------------
  // Adds a binding list that every environment of this engine created from now on registers,
  // in the order added (the program adds its lists once the engine is made).
  static void AddBindings(engine::LuaRegistrar registrar);

  // --- plugins ----------------------------------------------------------------------------
  // Runs the plugin environment script once and keeps the table "plugins" it leaves.
  static void LoadPluginEnv();
  // Whether INSTANCE holds the registry table.
  static bool IsPluginEnvInited();
  // Runs the plugin's main script unless the plugin is loaded. A main script that is missing,
  // does not open, does not compile or raises an error leads to the boot restart; false then.
  // After kMaxFailedLaunches failures in a row (of this engine, with no launch succeeding in
  // between) the host logs an error and restarts the boot no more.
  static bool LaunchPlugin(const std::string& pluginName);
  // Failed launches in a row after which the boot is not restarted again: a script bundle that
  // is broken for good would otherwise restart the boot for ever.
  static constexpr int kMaxFailedLaunches = 3;
  // Whether the host stopped restarting the boot (the application cannot start its scripts).
  static bool BootRestartsExhausted();
  // Whether the registry has a non-nil entry for the plugin.
  bool IsPluginLoaded(const std::string& pluginName) const;
  // Runs one script file (then the global "main"); true when it was found and ran cleanly.
  bool DoFile(const std::string& fileName);
  // Unload, then LaunchPlugin.
  static void Relaunch(const std::string& pluginName);
  // Calls the plugin's "__unload" when it has one and removes its registry entry; an entry that
  // is no table stays.
  static void Unload(const std::string& pluginName);
  // Unload for every text key of the registry.
  static void UnloadAll();
  // The plugin names of the loaded script bundles, in the loader's order.
  std::vector<std::string> GetPluginList(bool containsIgnored) const;
  // LaunchPlugin for every name of GetPluginList, in order.
  void LaunchAllPlugin();
  // The table, function or other reference value in field `name` of the plugin's entry; empty
  // for any other value, and (logged) when the plugin has no table entry.
  static engine::LuaRef FindLuaVar(const std::string& pluginName, const std::string& name);
  // Calls the plugin's "use" with `path` when it has one.
  static void UseFile(const std::string& pluginName, const std::string& path);
  static void UseFile(const std::string& fullPath);
  // Splits the asset path of a script file into its plugin and file name (empty plugin when no
  // directory on the way up is a plugin directory).
  static void ExtractFullpath(const std::string& fullPath, std::string& pluginName, std::string& filename);

  // --- script loader ----------------------------------------------------------------------
  // The bytes of a script file by the name given to a run or a require: "file://" paths of
  // the device (unsigned, so only in a build packaged as a development build; each load is
  // logged), "plug://plugin/file" of the script bundles, else a built-in text resource.
  // None (logged, unless a signature did not verify) when there is no such file or it is refused.
  std::optional<std::string> LoadFile(std::string_view fileName);
  // Reads, verifies, decrypts and decompresses one signed script file of a plugin.
  std::optional<std::string> LoadFileFromPlugin(std::string pluginName, std::string_view fileName);
  // The plugin's directory inside the script bundles, from the plugin path cache.
  static std::optional<std::string> SearchPluginPath(const std::string& pluginName);
  // Rebuilds the plugin path cache from the bundles of the script bundle group.
  void GeneratePluginPathCache();
  // Whether the plugin's bundle holds `fileName` (relative, with slashes, no extension).
  static bool ExistFile(std::string pluginName, const std::string& fileName);
  // The first search folder + "/" + plugin that is a directory of the file system.
  static std::optional<std::string> GetPluginPath(const std::string& pluginName);

  // --- engine events ----------------------------------------------------------------------
  // Made and destroyed by the engine; the Lua types are complete only in the sources.
  LuaManager();
  ~LuaManager() override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationQuit() override;

 private:
  // The options the host creates its environment with: the binding lists and native modules.
  static engine::LuaEnvironmentOptions EnvironmentOptions();
  engine::Routine _Setup();
  engine::Routine _BootAll();
  static engine::Routine _LoadBundles(std::optional<std::vector<std::string>> manifestUrls, std::string manifestHash,
                                      std::optional<ResUrls> resUrls, std::optional<ResHashes> resHashes,
                                      Action onLoadDone);
  // The chain of LoadLuaBundles on the maps as the resource loader shares them.
  static void LoadSharedLuaBundles(BundleList bundleList, std::shared_ptr<const ResUrls> resUrls,
                                   std::shared_ptr<const ResHashes> resHashes, LoadDoneCallback onLoadDone);
  // Throws the downloaded version state away and the script plugins and bundles with it.
  static void DiscardScriptState();
  // DiscardScriptState, then scene 0 loads, which boots again.
  static void BootRestart();
  void UnloadPlugin(const std::string& pluginName);
  void UnloadPlugins();
  // Forgets the registry and closes the state.
  void CloseEnvironment();
  engine::LuaRunResult RunFile(const std::string& fileName);

  // The environment and the registry table that lives in it.
  struct Environment;

  std::map<std::string, std::string, std::less<>> pluginPathCache_;
  std::unique_ptr<Environment> luaSvr_;
  bool isInited_ = false;
};

}  // namespace qv

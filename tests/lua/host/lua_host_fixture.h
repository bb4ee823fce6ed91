// A fresh engine with the build settings that open signed script files (keys made by the
// project's key tool), the plugin environment script as a built-in resource, a start-up scene
// 0, and helpers that sign and pack plugin scripts into real script bundles of the package.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lua/lua_manager.h"
#include "support/engine_test.h"
#include "tools/scriptsign/script_keys.h"

namespace luahost {

// One bundle of the script bundle group: Lua sources by path below the source root, without
// ".lua" (signed on packing), and files taken as they are, by path with extension.
struct ScriptBundle {
  std::string name;
  std::string folder;  // below the source root; the bundle holds every file under it
  std::map<std::string, std::string> scripts;
  std::map<std::string, std::string> rawFiles;
};

// The directory of plugin `name` under the default search folder.
std::string PluginDir(const std::string& name);
// A bundle with plugin `name` whose main script is `main`.
ScriptBundle Plugin(const std::string& name, const std::string& main);

class LuaHostTest : public qvtest::EngineTest {
 protected:
  LuaHostTest();
  ~LuaHostTest() override;

  static const qvsign::ScriptKeys& Keys();

  // Setup, then frames until the environment is ready.
  void StartHost();
  // StartHost, the plugin environment, and the given bundles loaded from the package.
  void StartWithPlugins(const std::vector<ScriptBundle>& bundles);
  // Signs and builds the bundles and the manifest "LuaPlugins" into the package folder and
  // records their hashes in the bundle settings, so that default loads read the package.
  void PackScriptBundles(const std::vector<ScriptBundle>& bundles);
  // The boolean form of LoadBundles with default arguments, run until it reports.
  bool LoadScriptBundles(std::optional<qv::LuaManager::ResHashes> resHashes = std::nullopt);
  // Runs frames until `done` holds (at most a few hundred).
  template <class F>
  bool FramesUntil(F done) {
    for (int i = 0; i < 600 && !done(); ++i) Frames(1);
    return done();
  }

  // Runs Lua source in the host's environment; false on a script error.
  bool RunLua(const std::string& code);
  // A global of the host's state read as text (nil and non-texts give none).
  std::optional<std::string> GlobalText(const std::string& name);

  std::string startupScenePath_;
};

}  // namespace luahost

// The boot driver of the scene "Main": when it starts it runs the boot routine over several
// frames: clear leftovers, reset the Lua host and the resource loader, set up the Lua
// environment, check the application version against the local database, load the boot
// manifests and the script bundles, then start the plugin environment and launch the boot
// plugin. Each stage is timed under "BOOT_<stage>" inside "BOOT". Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "services/version/version_package.h"

namespace qv {

class GameBoot : public engine::Behaviour {
 public:
  using VersionPackage = qv::VersionPackage;

  // Manifests whose bundles load at boot, in order.
  std::vector<std::string> bootManifests;

  // The plugin launched at the end of the boot.
  std::string bootLuaPlugin = "gamemain";

  // Whether a boot of the current engine has launched its boot plugin (what the client program
  // reports as its exit status).
  static bool bootPluginLaunched();

  // The folder of the version package: the persistent-data folder (in the editor, the data
  // folder followed by "/../Cache").
  static std::string dataPath();

  // Unloads, one at a time, every loaded scene but "Main" and "PreLoading".
  engine::Routine UnloadAllScenesExceptMainAndPreloading();

  void Start() override;

 private:
  engine::Routine Boot();
  // The version package to boot with: fresh after an update of the application, else the one
  // on disk (a package that does not parse is deleted and the boot goes on without one).
  VersionPackage CheckVersion();
  void OnBootDone();
};

}  // namespace qv

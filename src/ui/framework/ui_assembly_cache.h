// The UI assembly cache. For now it holds the load mode that the boot switches before the Lua
// environment starts; the cache, its loaders and the assemblies grow here. Main thread only.
#pragma once

#include <cstdint>

namespace qv::QuorvanUI {

enum class UIAssemblyLoadMode : int32_t { Direct = 0, Custom = 1 };

class UIAssemblyCache {
 public:
  // The stored mode (Direct until set), kept per engine. It changes nothing: every load goes
  // through the loaders the scripts install.
  static UIAssemblyLoadMode LoadMode();
  static void set_LoadMode(UIAssemblyLoadMode mode);
  // What the cache actually does: always Custom.
  static UIAssemblyLoadMode ActualLoadMode() { return UIAssemblyLoadMode::Custom; }
};

}  // namespace qv::QuorvanUI

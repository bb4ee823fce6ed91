// A fresh engine with a packaged template bundle (the pooled template "hero_cell") and a Lua
// host whose environment has the engine's bindings, the pools' and the template loader's. The
// Lua game counts as running.
#pragma once

#include <optional>
#include <string>

#include "engine/luart/lua_environment.h"
#include "lua/lua_manager.h"
#include "resources/loader/loader_fixture.h"

namespace poolbindings {

class PoolBindingsTest : public qvtest::LoaderTest {
 protected:
  PoolBindingsTest();
  ~PoolBindingsTest() override;

  // Runs a chunk in the host's environment; false on a script error.
  bool Run(const std::string& code);
  // The text of the script error that `code` raises; empty when it raises none.
  std::string ErrorOf(const std::string& code);
  std::optional<std::string> Global(const std::string& name);
  template <class T>
  void SetGlobal(const std::string& name, const T& value) {
    engine::LuaEnvironment::Of(qv::LuaManager::L())->Globals().Set(name, value);
  }

  const qvtest::TestBundle ui_ =
      MakeBundle("ui", {{"Assets/Game/ui/other/prefabs/hero_cell.prefab", R"({"name": "HeroCell"})"}});
};

}  // namespace poolbindings

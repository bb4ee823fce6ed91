/*
 * Tests the template loader component from Lua: loading from an assigned template, loading through
 * a script-supplied pool hook, and failures of that hook. The fixture builds on the pool fixture
 * and shares one loader and one template between C++ and the script as `loader` and `cell`, so
 * either side can observe what the other did.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/template.h"
#include "pool_bindings_fixture.h"
#include "resources/prefab/prefab_loader.h"
#include "services/perf/game_perf.h"

namespace poolbindings {
namespace {

class PrefabLoaderBindingsTest : public PoolBindingsTest {
 protected:
  PrefabLoaderBindingsTest() {
    cell_ = engine::NewAsset<engine::Template>("cell", nlohmann::json::parse(R"({"name": "Cell"})"));
    // The component sits on an object named "slot", which lets the tests recognise the parent of a
    // loaded instance by name.
    loader_ = engine::GameObject::Create("slot")->AddComponent<qv::PrefabLoader>();
    loader_->prefab = cell_;
    loader_->_prefabPath = "ui/other/prefabs/cell.prefab";
    SetGlobal("loader", static_cast<qv::PrefabLoader*>(loader_));
    SetGlobal("cell", static_cast<engine::Template*>(cell_));
  }
  // "after" unless a probe was left open.
  static std::string NextProbeKey() {
    // Begins a fresh probe and reads back the key it was filed under; a key other than "after"
    // means that an earlier Begin lacks its End.
    qv::GamePerf::Begin("after");
    const std::vector<qv::GamePerf::GamePerfStat> stats = qv::GamePerf::GetPerfList("after");
    qv::GamePerf::End();
    return stats.empty() ? "" : stats.front().realKey;
  }

  engine::Template* cell_ = nullptr;
  qv::PrefabLoader* loader_ = nullptr;
};

TEST_F(PrefabLoaderBindingsTest, ScriptsLoadFromTheTemplateAndHearTheName) {
  // A successful load clears `loader.prefab`, so the second LoadPrefab gives nil and the template
  // must be assigned again before each further Load.
  ASSERT_TRUE(Run(R"lua(
    heard = {}
    loader:SetPrefabLoadListener(function(name) heard[#heard + 1] = name end)
    fields = tostring(loader.prefab == cell) .. " " .. loader.loadType .. " [" .. loader.objName .. "]"
    loader.objName = "hero"
    local instance = loader:LoadPrefab()
    loaded = instance.name .. " " .. instance.transform.parent.gameObject.name
    again = tostring(loader:LoadPrefab())
    cleared = tostring(loader.prefab)
    loader.prefab = cell
    loader:Load()
    running = tostring(loader:GetRunningPrefab() == instance)
    loader:SetRunningActive(false)
    active = tostring(instance.activeSelf)
    loader:SetPrefabLoadListener(nil)
    loader.prefab = cell
    loader:Load()
    joined = table.concat(heard, ",")
  )lua"));
  EXPECT_EQ(Global("fields"), "true 2 []");
  // The instance takes its name from objName, not from the template's "Cell", and is placed under
  // the loader's object.
  EXPECT_EQ(Global("loaded"), "hero slot");
  EXPECT_EQ(Global("again"), "nil");
  EXPECT_EQ(Global("cleared"), "nil");
  EXPECT_EQ(Global("running"), "true");
  EXPECT_EQ(Global("active"), "false");
  // Four load calls leave two names; the last one ran after the listener had been set to nil.
  EXPECT_EQ(Global("joined"), "hero,hero");
}

TEST_F(PrefabLoaderBindingsTest, PoolHookFromScriptsSuppliesTheInstance) {
  // Load type 3 is PLT_POOLLOAD: the loader calls the hook with its _prefabPath and uses the
  // object it returns, here taken from the pool and moved under "slot".
  ASSERT_TRUE(Run(R"lua(
    asked = ""
    PrefabLoader.GamePoolLoader = function(path)
      asked = path
      return GameObjectPool.INSTANCE:Request("hero_cell", true).gameObject
    end
    loader.loadType = 3
    local instance = loader:LoadPrefab()
    pooled = instance:GetComponent("PoolGameObject").prefabName .. " " .. instance.transform.parent.gameObject.name
  )lua"));
  EXPECT_EQ(Global("asked"), "ui/other/prefabs/cell.prefab");
  EXPECT_EQ(Global("pooled"), "hero_cell slot");
  EXPECT_EQ(loader_->loadType, qv::PrefabLoadType::PLT_POOLLOAD);
}

TEST_F(PrefabLoaderBindingsTest, HookFailuresAreScriptErrorsAndCloseTheProbe) {
  struct Case {
    const char* hook;
    const char* error;
  };
  // The hook may fail by giving nothing or by giving a value of the wrong type; the two produce
  // different messages.
  for (const Case& c :
       {Case{"function(path) return nil end", "the pool loader gave no object for ui/other/prefabs/cell.prefab"},
        Case{"function(path) return 42 end", "is not type of GameObject"}}) {
    ASSERT_TRUE(Run(std::string("PrefabLoader.GamePoolLoader = ") + c.hook + "\nloader.loadType = 3"));
    const std::string error = ErrorOf("loader:LoadPrefab()");
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(NextProbeKey(), "after") << c.hook;
    // A failed load keeps the template assigned, whereas a successful load from it clears the
    // field.
    EXPECT_EQ(loader_->prefab.get(), cell_);
  }
  EXPECT_NE(ErrorOf("local x = PrefabLoader.GamePoolLoader").find("write-only"), std::string::npos);
}

}  // namespace
}  // namespace poolbindings

/*
 * Follows PrefabLoader from a template set on a slot to an instance placed under it. A load takes
 * its object from the template or, for pool loads, from a hook, then names and places it, tells
 * the listener and clears the template; the next load does nothing until a new template is set.
 * The tests cover manual, automatic and pool loading, and check that the timing probe named after
 * the template closes even when a load fails.
 */
#include "resources/prefab/prefab_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "resources/prefab/register_types.h"
#include "services/game_state/game_state.h"
#include "services/perf/game_perf.h"
#include "support/engine_test.h"
#include "support/probe_checks.h"

namespace qv {
namespace {

using qvtest::NextProbeKey;
using qvtest::ProbeCloses;

class PrefabLoaderTest : public qvtest::EngineTest {
 protected:
  PrefabLoaderTest() {
    // Position, rotation and scale all differ from the defaults, so a test can tell which of them
    // a load resets and which it keeps.
    cell_ = engine::NewAsset<engine::Template>(
        "cell", nlohmann::json::parse(R"({"name": "Cell", "position": [5, 6, 7], "scale": [2, 2, 2],
                                          "rotation": [0, 90, 0]})"));
    loader_ = engine::GameObject::Create("slot")->AddComponent<PrefabLoader>();
    // Moved off the origin so that a local position of zero cannot be mistaken for a world
    // position of zero.
    loader_->transform()->localPosition = {10, 0, 0};
    loader_->prefab = cell_;
    loader_->SetPrefabLoadListener([this](const std::string& name) { announced_.push_back(name); });
  }

  engine::Template* cell_ = nullptr;
  PrefabLoader* loader_ = nullptr;
  std::vector<std::string> announced_;
};

TEST_F(PrefabLoaderTest, LoadPlacesTheInstanceAtTheLocalOriginKeepingRotationAndScale) {
  engine::GameObject* instance = loader_->LoadPrefab();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->transform()->parent(), loader_->transform());
  const engine::Transform& t = *instance->transform();
  EXPECT_FLOAT_EQ(t.localPosition.x, 0);
  EXPECT_FLOAT_EQ(t.localPosition.y, 0);
  EXPECT_FLOAT_EQ(t.localPosition.z, 0);
  EXPECT_FLOAT_EQ(t.localScale.x, 2);
  EXPECT_FLOAT_EQ(t.localScale.z, 2);
  const engine::Quaternion expected = engine::Quaternion::Euler(0, 90, 0);
  // Compared without signs, because a quaternion and its negation describe the same rotation.
  EXPECT_NEAR(std::abs(t.localRotation.y), std::abs(expected.y), 1e-5);
  EXPECT_NEAR(std::abs(t.localRotation.w), std::abs(expected.w), 1e-5);

  EXPECT_EQ(instance->name(), "cell(Clone)");  // objName empty: the name it was made with
  EXPECT_EQ(announced_, (std::vector<std::string>{"cell(Clone)"}));
  // The load uses up the template reference; its absence is what makes a second load do nothing.
  EXPECT_FALSE(loader_->prefab);
  EXPECT_EQ(loader_->GetRunningPrefab(), instance);
  EXPECT_EQ(ProbeCloses("LP_cell"), 1);
}

TEST_F(PrefabLoaderTest, SecondLoadGivesNothingOpensNoProbeAndCallsNoListener) {
  loader_->objName = "hero";
  ASSERT_NE(loader_->LoadPrefab(), nullptr);
  EXPECT_EQ(loader_->GetRunningPrefab()->name(), "hero");
  // The template is gone after the first load, so this returns null rather than the running
  // instance. The counts below stay at one for both LoadPrefab() and Load().
  EXPECT_EQ(loader_->LoadPrefab(), nullptr);
  loader_->Load();
  EXPECT_EQ(announced_.size(), 1u);
  EXPECT_EQ(ProbeCloses("LP_cell"), 1);
}

TEST_F(PrefabLoaderTest, ANewTemplateAfterALoadPlacesTheSameInstanceAgain) {
  engine::GameObject* first = loader_->LoadPrefab();
  first->transform()->localPosition = {3, 3, 3};
  auto* other = engine::NewAsset<engine::Template>("other", nlohmann::json::parse(R"({"name": "Other"})"));
  loader_->prefab = other;
  // The instance already running is kept and moved back to the origin; nothing is made from
  // "other", so there is still one child. The listener is called again, and the probe takes the
  // new template's name.
  EXPECT_EQ(loader_->LoadPrefab(), first);
  EXPECT_FLOAT_EQ(first->transform()->localPosition.x, 0);
  EXPECT_EQ(loader_->transform()->childCount(), 1);
  EXPECT_EQ(announced_.size(), 2u);
  EXPECT_EQ(ProbeCloses("LP_other"), 1);
}

TEST_F(PrefabLoaderTest, AutoLoadOnlyWhileTheGameRuns) {
  for (bool running : {false, true}) {
    qv::GameState::Current().GameRunning = running;
    engine::GameObject* holder = engine::GameObject::Create("holder");
    holder->SetActive(false);  // created on activation, after its fields are set
    auto* automatic = holder->AddComponent<PrefabLoader>();
    automatic->loadType = PrefabLoadType::PLT_AUTOLOAD;
    automatic->prefab = cell_;
    holder->SetActive(true);
    EXPECT_EQ(automatic->GetRunningPrefab() != nullptr, running) << running;
    // A stopped game holds back only the automatic load. The template is still set, so an explicit
    // Load() works.
    if (!running) {
      automatic->Load();
      EXPECT_NE(automatic->GetRunningPrefab(), nullptr);
    }
  }
}

TEST_F(PrefabLoaderTest, PoolLoadTakesTheHookObjectOnlyWithAHookAndAPath) {
  std::vector<std::string> asked;
  engine::GameObject* pooled = engine::GameObject::Create("pooled");
  // The accessor gives a reference to one hook shared by all loaders, so assigning here affects
  // each loader made below.
  PrefabLoader::GamePoolLoader() = [&](const std::string& path) {
    asked.push_back(path);
    return pooled;
  };
  // A row of load type, path and whether the hook's object is expected. Only a pool load with a
  // path qualifies; the other rows must fall back to the template.
  struct Case {
    PrefabLoadType type;
    const char* path;
    bool fromHook;
  };
  for (const Case& c : {Case{PrefabLoadType::PLT_POOLLOAD, "ui/other/prefabs/cell.prefab", true},
                        Case{PrefabLoadType::PLT_POOLLOAD, "", false},
                        Case{PrefabLoadType::PLT_MANUALLOAD, "ui/other/prefabs/cell.prefab", false},
                        Case{PrefabLoadType::PLT_BUILDIN, "ui/other/prefabs/cell.prefab", false}}) {
    auto* loader = engine::GameObject::Create("slot")->AddComponent<PrefabLoader>();
    loader->loadType = c.type;
    loader->_prefabPath = c.path;
    loader->prefab = cell_;
    engine::GameObject* instance = loader->LoadPrefab();
    EXPECT_EQ(instance == pooled, c.fromHook) << static_cast<int>(c.type) << " " << c.path;
    EXPECT_EQ(instance->transform()->parent(), loader->transform());
  }
  // A single entry proves that the hook was not even asked in the three other cases.
  EXPECT_EQ(asked, (std::vector<std::string>{"ui/other/prefabs/cell.prefab"}));

  // The hook's lambda refers to locals of this test, so it must not stay installed after the test
  // ends. Emptying it also sets up the last case: a pool load with a path but no hook uses the
  // template.
  PrefabLoader::GamePoolLoader() = nullptr;
  auto* hookless = engine::GameObject::Create("slot")->AddComponent<PrefabLoader>();
  hookless->loadType = PrefabLoadType::PLT_POOLLOAD;
  hookless->_prefabPath = "ui/other/prefabs/cell.prefab";
  hookless->prefab = cell_;
  EXPECT_EQ(hookless->LoadPrefab()->name(), "cell(Clone)");
}

TEST_F(PrefabLoaderTest, HookGivingNothingFailsClosesTheProbeAndCallsNoListener) {
  PrefabLoader::GamePoolLoader() = [](const std::string&) -> engine::GameObject* { return nullptr; };
  loader_->loadType = PrefabLoadType::PLT_POOLLOAD;
  loader_->_prefabPath = "ui/other/prefabs/cell.prefab";
  // A null from the hook counts as a failure and does not fall back to the template, although one
  // is set.
  EXPECT_THROW(loader_->LoadPrefab(), std::runtime_error);
  EXPECT_TRUE(announced_.empty());
  EXPECT_EQ(loader_->prefab.get(), cell_);  // still set: a later load may succeed
  EXPECT_EQ(loader_->GetRunningPrefab(), nullptr);
  EXPECT_EQ(ProbeCloses("LP_cell"), 1);
  EXPECT_EQ(NextProbeKey(), "after");
}

TEST_F(PrefabLoaderTest, FailingListenerStillClosesTheProbe) {
  loader_->SetPrefabLoadListener([](const std::string&) { throw std::runtime_error("listener failed"); });
  // The listener's exception reaches the caller, so the probe has to be closed while the stack
  // unwinds.
  EXPECT_THROW(loader_->LoadPrefab(), std::runtime_error);
  EXPECT_EQ(ProbeCloses("LP_cell"), 1);
  EXPECT_EQ(NextProbeKey(), "after");
}

TEST_F(PrefabLoaderTest, AutoLoadFailureIsLoggedNotThrown) {
  qv::GameState::Current().GameRunning = true;
  engine::GameObject* holder = engine::GameObject::Create("holder");
  holder->SetActive(false);
  auto* failing = holder->AddComponent<PrefabLoader>();
  failing->loadType = PrefabLoadType::PLT_AUTOLOAD;
  // A JSON array where an object is expected, so the template cannot produce an instance.
  failing->prefab = engine::NewAsset<engine::Template>("broken", nlohmann::json::array());
  holder->SetActive(true);
  EXPECT_EQ(failing->GetRunningPrefab(), nullptr);
  // An automatic load is started by activation, not by a caller who could catch an exception, so
  // the failure shows only in the log and in the missing instance.
  EXPECT_TRUE(log_.Contains("template broken gave no object"));
  EXPECT_EQ(ProbeCloses("LP_broken"), 1);
  EXPECT_EQ(NextProbeKey(), "after");
}

TEST_F(PrefabLoaderTest, SetRunningActiveActsOnTheInstanceOnly) {
  loader_->SetRunningActive(false);  // before a load: nothing
  // With no instance yet, the call must not fall through to the loader's own object.
  EXPECT_TRUE(loader_->gameObject()->activeSelf());
  engine::GameObject* instance = loader_->LoadPrefab();
  loader_->SetRunningActive(false);
  EXPECT_FALSE(instance->activeSelf());
  loader_->SetRunningActive(true);
  EXPECT_TRUE(instance->activeSelf());
}

TEST_F(PrefabLoaderTest, ScenesCarryTheLoaderWithItsEditorFields) {
  RegisterPrefabTypes();
  // The load type is stored as a number in scenes: 3 must read back as PLT_POOLLOAD, so
  // renumbering the enum would change what saved scenes mean.
  engine_->LoadSceneFromJson("Page", R"({"objects": [{"name": "page_slot", "components": [{"type": "PrefabLoader",
      "fields": {"objName": "hero", "loadType": 3, "_prefabPath": "ui/other/prefabs/hero_cell.prefab"}}]}]})",
                             engine::LoadSceneMode::Additive);
  auto* loaded = engine::GameObject::Find("page_slot")->GetComponent<PrefabLoader>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->objName, "hero");
  EXPECT_EQ(loaded->loadType, PrefabLoadType::PLT_POOLLOAD);
  EXPECT_EQ(loaded->_prefabPath, "ui/other/prefabs/hero_cell.prefab");
  EXPECT_EQ(loaded->LoadPrefab(), nullptr);  // no template yet
}

}  // namespace
}  // namespace qv

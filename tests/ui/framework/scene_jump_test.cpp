/*
 * Drives scene jumps through the static SceneJumpManager and checks the order of callbacks, the
 * reported result, the active scene and the stack of visited scenes. A jump passes through
 * pre-leave, pre-jump and pre-free callbacks, loads the target, then reports leave, jumped and a
 * final progress of 1; the callbacks before the load can hold or cancel it through the op they
 * receive. The fixture records callbacks in calls and outcomes in results, and tests step frames
 * because a jump that loads finishes later than the call that starts it. The last tests cover
 * scene connections, which switch registered objects off and on as a kept scene is left and
 * re-entered.
 */
#include "ui/framework/scene_jump_manager.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "support/engine_test.h"
#include "ui/framework/scene_connection.h"
#include "ui_fixture.h"

namespace {

using qv::SceneConfig;
using qv::SceneJumpManager;
using qv::SceneJumpOp;
using OpPtr = std::shared_ptr<SceneJumpOp>;

class SceneJumpTest : public qvtest::EngineTest {
 protected:
  SceneJumpTest() {
    std::vector<engine::BuildScene> scenes;
    // Each scene is a small file on disk with one root object. The files must be written and
    // listed as build scenes before "Start" is loaded by name.
    for (const char* name : {"Start", "A", "B", "C"}) {
      qvtest::WriteFile(temp_ / (std::string(name) + ".json"), R"({"objects": [{"name": "Root"}]})");
      scenes.push_back({name, (temp_ / (std::string(name) + ".json")).string()});
    }
    engine().SetBuildScenes(scenes);
    engine().LoadScene("Start");
    Frames(1);
    // The manager is first touched once "Start" is the active scene; the tests below find "Start"
    // at the bottom of its stack.
    SceneJumpManager::INSTANCE();
  }

  // A configuration that notes every callback as "<scene>.<callback>" (with the progress and
  // the keep flag where they matter); `hold` may wait on or cancel the op it is given.
  std::shared_ptr<SceneConfig> Noting(const std::string& scene) {
    auto config = std::make_shared<SceneConfig>();
    // The call is recorded before hold runs, so a phase that gets cancelled still appears in
    // calls. Each callback copies note, which carries the fixture pointer and the scene name, so
    // the configuration works after Noting returns but must not be called once the fixture is
    // gone.
    const auto note = [this, scene](const std::string& what, const OpPtr& op) {
      calls.push_back(scene + "." + what);
      if (hold && hold(what, op)) held = op;
    };
    config->onPreSceneLeave = [note](OpPtr op, bool keep) { note(fmt::format("preLeave keep={}", keep), op); };
    config->onPreSceneJump = [note](OpPtr op) { note("preJump", op); };
    config->onPreFreeRes = [note](OpPtr op, bool keep) { note(fmt::format("preFree keep={}", keep), op); };
    config->onProgressUpdate = [note](OpPtr op) { note(fmt::format("progress {:.4f}", op->progress), op); };
    config->onSceneLeave = [note](OpPtr op, bool keep) { note(fmt::format("leave keep={}", keep), op); };
    config->onSceneJumped = [note](OpPtr op) { note("jumped", op); };
    SceneJumpManager::RegisterConfig(scene, config);
    return config;
  }
  // Results are appended, so a jump that reported twice would show up as an extra entry.
  SceneJumpManager::JumpDone Done() {
    return [this](bool ok) { results.push_back(ok); };
  }
  std::vector<std::string> Stack() { return SceneJumpManager::sceneStack(); }
  std::string Active() { return engine().GetActiveScene().name(); }

  std::vector<std::string> calls;
  std::vector<bool> results;
  // Returns true when it held the op (kept in `held`).
  std::function<bool(const std::string&, const OpPtr&)> hold;
  // Set to the op of the last callback for which hold returned true; tests use it to release the
  // jump from outside.
  OpPtr held;
};

TEST_F(SceneJumpTest, AJumpKeepingItsSceneRunsThePhasesWithTheirProgress) {
  // Spreading the load over four frames makes the steps between 0.2 and 0.9 visible.
  engine().set_sceneLoadFrames(4);
  Noting("Start");
  Noting("B");
  // The test on "preLeave" compares a prefix, since the recorded text continues with the keep
  // flag. Every other callback lets the jump run on.
  hold = [](const std::string& what, const OpPtr& op) {
    if (what.rfind("preLeave", 0) != 0 && what != "preJump") return false;
    op->Wait();
    return true;
  };
  SceneJumpManager::JumpTo({"Start"}, "B", false, Done());
  // The pre-leave callback runs inside JumpTo, before a frame has passed. It says keep=true
  // because "Start" is in the list of scenes to keep.
  EXPECT_EQ(calls, std::vector<std::string>{"Start.preLeave keep=true"});
  Frames(3);  // held frame after frame
  EXPECT_EQ(calls.size(), 1u);
  held->Pulse();
  Frames(1);
  // The release led to progress 0.1 and the pre-jump callback, which holds again. Progress is
  // reported once more during that wait, so it, and not "B.preJump", is the last entry.
  EXPECT_EQ(calls.back(), "B.progress 0.1000");  // held again in pre-jump
  // Without hold, the remaining callbacks are recorded but no longer stop the jump.
  hold = nullptr;
  held->Pulse();
  Frames(1);
  EXPECT_TRUE(SceneJumpManager::IsSceneLoading());
  while (results.empty() && engine().frameCount() < 100) Frames(1);

  // The leaving scene's configuration hears preLeave, preFree and leave; the target's hears
  // preJump, progress and jumped. The load's progress goes up by 0.225 a frame: 0.2 + 0.7 x 0.225
  // = 0.3575, then 0.2 + 0.7 x 0.45 = 0.5150, then 0.2 + 0.7 x 0.675 = 0.6725.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"Start.preLeave keep=true", "B.progress 0.1000", "B.preJump", "B.progress 0.1000",
                                      "B.progress 0.2000", "Start.preFree keep=true",
                                      // loading: 0.2 + 0.7 x the load's progress, read over four frames
                                      "B.progress 0.2000", "B.progress 0.3575", "B.progress 0.5150",
                                      "B.progress 0.6725", "Start.leave keep=true", "B.jumped", "B.progress 1.0000"}));
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(SceneJumpManager::IsSceneLoading());
  EXPECT_EQ(Active(), "B");
  EXPECT_TRUE(SceneJumpManager::IsSceneExist("Start"));  // kept, loaded beside the target
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Start", "B"}));
  EXPECT_TRUE(log_.Contains("[SceneJumpManager]Time Cost :"));
}

TEST_F(SceneJumpTest, ACancelledJumpLoadsNothingAndReportsFalse) {
  Noting("Start");
  // These are the callbacks that come before the load. Nothing is kept here, so the recorded text
  // says keep=false and must match exactly.
  for (const char* phase : {"preLeave keep=false", "preJump", "preFree keep=false"}) {
    SCOPED_TRACE(phase);
    calls.clear();
    // The phase is matched without a scene name, so one lambda serves both configurations:
    // pre-leave and pre-free arrive through "Start", pre-jump through "A". It returns false
    // because the cancelled op need not be stored.
    hold = [phase](const std::string& what, const OpPtr& op) {
      if (what == phase) op->Cancel();
      return false;
    };
    Noting("A");
    SceneJumpManager::JumpTo({}, "A", false, Done());
    Frames(3);
    EXPECT_EQ(results.back(), false);
    EXPECT_FALSE(SceneJumpManager::IsSceneLoading());
    EXPECT_EQ(Active(), "Start");
    EXPECT_EQ(Stack(), std::vector<std::string>{"Start"});
    // A second registration for the same scene throws, so "A" must be removed before the next
    // round registers it again.
    EXPECT_TRUE(SceneJumpManager::UnRegisterConfig("A"));
  }
}

TEST_F(SceneJumpTest, JumpsWithoutConfigurationsAndToUnknownScenes) {
  SceneJumpManager::JumpTo({}, "Nowhere", false, Done());
  // An unknown scene is refused within the call: the false result is there before a frame has run.
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(SceneJumpManager::IsSceneLoading());
  // No configuration anywhere: the jump runs its phases without callbacks.
  SceneJumpManager::JumpTo({}, "A", false, Done());
  Frames(4);
  SceneJumpManager::JumpTo({}, "B", false, Done());
  Frames(4);
  SceneJumpManager::JumpTo({}, "C", false, Done());
  Frames(4);
  EXPECT_EQ(results, (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(Active(), "C");
  EXPECT_FALSE(SceneJumpManager::IsSceneExist("B"));  // a single-mode load replaced it
  EXPECT_EQ(SceneJumpManager::current(), "C");
  // The argument counts steps back from the top. The stack is Start, A, B, C, so one step gives
  // "B", and four steps run past the bottom and give no value.
  EXPECT_EQ(SceneJumpManager::GetPreScene(1), "B");
  EXPECT_EQ(SceneJumpManager::GetPreScene(4), std::nullopt);
  SceneJumpManager::Back();
  Frames(4);
  EXPECT_EQ(Active(), "B");
  // Back removes "C" from the stack and does not push "B" a second time.
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Start", "A", "B"}));
}

TEST_F(SceneJumpTest, ATargetTheEngineRefusesEndsTheJumpWithFalseAndClearsTheLoadingFlag) {
  // "C" stays in the list of build scenes, so the jump gets past the name check and fails at the
  // load. The stack and active scene must then be as they were.
  qvtest::WriteFile(temp_ / "C.json", "not a scene");
  SceneJumpManager::JumpTo({"Start"}, "C", false, Done());
  Frames(4);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(SceneJumpManager::IsSceneLoading());
  EXPECT_EQ(Active(), "Start");
  EXPECT_EQ(Stack(), std::vector<std::string>{"Start"});
  // A jump whose host goes while it loads leaves no loading flag behind.
  engine().set_sceneLoadFrames(5);
  SceneJumpManager::JumpTo("A");
  EXPECT_TRUE(SceneJumpManager::IsSceneLoading());
  // The load needs five frames and none has run, so the jump is still under way when its host
  // object is destroyed. The flag is read through a static call, which has to answer correctly
  // without that host.
  engine().DestroyImmediate(SceneJumpManager::INSTANCE()->gameObject());
  EXPECT_FALSE(SceneJumpManager::IsSceneLoading());
}

TEST_F(SceneJumpTest, ACancelledBackKeepsItsSceneAndAShortStackRefusesTheBack) {
  SceneJumpManager::JumpTo("A");
  Frames(4);
  // The configuration is added after the arrival in "A", so the first callback it can hear is the
  // one for leaving "A".
  Noting("A");
  hold = [](const std::string& what, const OpPtr& op) {
    if (what == "preLeave keep=false") op->Cancel();
    return false;
  };
  SceneJumpManager::Back();
  Frames(3);
  // A cancelled Back must leave the stack whole; had "A" been popped, the next Back would have no
  // scene to return to.
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Start", "A"}));
  EXPECT_EQ(Active(), "A");

  hold = nullptr;
  SceneJumpManager::Back();
  Frames(4);
  EXPECT_EQ(Stack(), std::vector<std::string>{"Start"});
  EXPECT_EQ(Active(), "Start");

  // One entry is left, so there is no earlier scene: the call is refused with a log message and
  // changes nothing.
  SceneJumpManager::Back();
  Frames(3);
  EXPECT_EQ(Stack(), std::vector<std::string>{"Start"});
  EXPECT_EQ(Active(), "Start");
  EXPECT_TRUE(log_.Contains("Back refused"));
}

TEST_F(SceneJumpTest, AConfigurationIsRegisteredOncePerScene) {
  Noting("A");
  try {
    Noting("A");
    // Reached if the second registration does not throw; it marks the test as failed without
    // ending it.
    ADD_FAILURE() << "registered twice";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Already register a config for scene:A");
  }
  // Reset drops the registered configurations and the current scene name. ResetStack then leaves a
  // stack that holds the active scene, "Start".
  SceneJumpManager::Reset();
  EXPECT_EQ(SceneJumpManager::GetConfig("A"), nullptr);
  EXPECT_EQ(SceneJumpManager::current(), std::nullopt);
  SceneJumpManager::ResetStack();
  EXPECT_EQ(Stack(), std::vector<std::string>{"Start"});
}

}  // namespace

namespace {

TEST_F(SceneJumpTest, AKeptSceneIsSwitchedOffAndOnAgainWhenTheJumpReturns) {
  engine::GameObject* hud = engine().CreateGameObject("Hud");  // in "Start"
  // The object is off while the component is added, so sceneName is filled in before the component
  // wakes. Added to an active object, it would register itself before it had a scene name.
  hud->SetActive(false);
  hud->AddComponent<qv::SceneConnectionObject>()->sceneName = "Start";
  hud->SetActive(true);  // registers itself as it is made
  auto connections = qv::SceneConnection::INSTANCE();
  std::vector<std::string> heard;
  connections->onSceneConnectActive = [&](const std::string& scene, qv::UIScene* ui, bool active) {
    heard.push_back(scene + (ui != nullptr ? " with UI " : " ") + (active ? "on" : "off"));
  };
  SceneJumpManager::JumpTo({"Start"}, "B", false, Done());
  Frames(4);
  EXPECT_FALSE(hud->activeSelf());
  // Back to a kept scene that is still loaded: nothing loads, its objects come on again.
  SceneJumpManager::JumpTo({"Start"}, "Start", false, Done());
  EXPECT_TRUE(hud->activeSelf());  // arrives in the same frame
  EXPECT_EQ(results, (std::vector<bool>{true, true}));
  EXPECT_EQ(Active(), "Start");
  // "B" was not in the list of kept scenes; its unloading is complete one frame after the arrival.
  Frames(1);
  EXPECT_FALSE(SceneJumpManager::IsSceneExist("B"));
  EXPECT_EQ(heard, (std::vector<std::string>{"Start off", "Start on"}));
  // A jump to a scene already on the stack pushes it again; unlike Back, it does not unwind to the
  // earlier entry.
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Start", "B", "Start"}));
  engine::GameObject* other = engine().CreateGameObject("Other");
  connections->RegisterConnection("Start", other);
  engine().DestroyImmediate(hud);  // unregisters itself when destroyed
  // With hud destroyed, the switch must reach the remaining object without touching the dead one.
  connections->SetSceneConnectionsActive("Start", false);
  EXPECT_FALSE(other->activeSelf());
}

class SceneConnectionTest : public uitest::UIFixture {};

TEST_F(SceneConnectionTest, TheUISceneAndItsCurrentPageFollowTheSwitch) {
  Frames(1);  // the scene shows its default page "A"
  qv::UIPage* page = scene_->GetCurPage(0);
  ASSERT_NE(page, nullptr);
  std::vector<std::string> heard;
  page->EnsureUIEvent(qv::UIAssembly::UIEventType::OnShowEnd).AddListener([&] { heard.push_back("show end"); });
  page->EnsureUIEvent(qv::UIAssembly::UIEventType::OnHideEnd).AddListener([&] { heard.push_back("hide end"); });
  engine::GameObject* marker = engine().CreateGameObject("Marker");
  qv::SceneConnection connections;
  // The marker is registered twice under one name, first with a UI scene and then without. The
  // second call does not clear the UI scene, as the "scene off" entry below shows.
  connections.RegisterConnection("Town", marker, scene_);
  connections.RegisterConnection("Town", marker);
  connections.onSceneConnectActive = [&](const std::string&, qv::UIScene* ui, bool active) {
    heard.push_back(std::string(ui == scene_ ? "scene " : "none ") + (active ? "on" : "off"));
  };
  // The callback is heard before the page's hide event. The scene object is switched off, while
  // the page gets its OnHideEnd event but keeps its own active state.
  connections.SetSceneConnectionsActive("Town", false);
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_FALSE(sceneObject_->activeSelf());
  EXPECT_TRUE(page->isActive());  // told, not hidden
  connections.SetSceneConnectionsActive("Town", true);
  connections.SetSceneConnectionsActive("Elsewhere", false);
  // "Elsewhere" has no registrations and adds nothing here, not even a callback.
  EXPECT_EQ(heard, (std::vector<std::string>{"scene off", "hide end", "scene on", "show end"}));
  connections.UnRegisterConnection("Town", marker);  // every occurrence, and the UI scene
  heard.clear();
  connections.SetSceneConnectionsActive("Town", false);
  EXPECT_TRUE(marker->activeSelf());
  // The name "Town" is still known after its last object is removed, so the callback runs, now
  // with a null UI scene. The marker stays on from the earlier switch.
  EXPECT_EQ(heard, std::vector<std::string>{"none off"});
}

}  // namespace

// The bound UI event components, action selectors and scene jumps: their member counts, and
// scripts that hold and steer selections, jump between scenes and answer custom events.
#include "lua/bindings/ui/ui_bindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/luart/lua_class.h"
#include "engine/luart/lua_stack.h"
#include "engine/ui/setup/engine_ui.h"
#include "lua/bindings/bind_lists.h"
#include "support/lua_fixture.h"
#include "support/lua_surface.h"
#include "ui/framework/action_selector.h"
#include "ui/framework/scene_config.h"
#include "ui/framework/scene_connection.h"
#include "ui/framework/scene_jump_manager.h"
#include "ui/framework/ui_action_op.h"
#include "ui/framework/ui_common_wrapper.h"
#include "ui/framework/ui_event.h"

namespace {

// Exercises the asynchronous side of the UI framework from Lua: scene jumps and action selections
// that a script can hold, and events it answers. The fixture writes two empty scene files to the
// temporary folder, registers them as build scenes and loads "Start" before Lua starts, so that a
// jump has a scene to leave. In the tests a callback receives an op, calls Wait on it and keeps it
// in a global; frames then pass without progress until Pulse lets it go on.
class UIFlowBindingsTest : public luatest::LuaTest {
 protected:
  UIFlowBindingsTest() {
    engine::SetUpEngineUI();
    std::vector<engine::BuildScene> scenes;
    for (const char* name : {"Start", "Town"}) {
      qvtest::WriteFile(temp_ / (std::string(name) + ".json"), R"({"objects": []})");
      scenes.push_back({name, (temp_ / (std::string(name) + ".json")).string()});
    }
    engine().SetBuildScenes(scenes);
    engine().LoadScene("Start");
    Frames(1);
    engine::LuaEnvironmentOptions options;
    options.registrars = qv::AllBindLists();
    Start(options);
  }
  template <class T>
  void SetGlobal(const char* name, T* value) {
    engine::LuaPush(L(), value);
    lua_setglobal(L(), name);
  }
  // Calls the class under pcall and looks at the second result, which is the new object or the
  // error message. Any error other than "has no constructor" therefore counts as having one.
  bool HasConstructor(const std::string& scriptName) {
    return Eval("select(2, pcall(" + scriptName + "))").find("has no constructor") == std::string::npos;
  }
};

TEST_F(UIFlowBindingsTest, EveryBoundTypeHasTheMembersOfItsScriptInterface) {
  using luatest::Surface;
  using luatest::SurfaceOf;
  using luatest::SurfaceOfBaseless;
  using namespace qv;
  // The local L hides the fixture's method of that name from its own initialiser on, so the call
  // needs this->.
  lua_State* L = this->L();
  EXPECT_EQ(SurfaceOf<UICommonWrapper>(L), (Surface{0, 30, 0, 0}));
  EXPECT_EQ(SurfaceOf<UIEvent>(L), (Surface{0, 3, 0, 1}));
  EXPECT_EQ(SurfaceOfBaseless<std::shared_ptr<SceneConnection>>(L), (Surface{0, 4, 1, 1}));
  EXPECT_EQ(SurfaceOf<SceneJumpManager>(L), (Surface{8, 0, 3, 1}));
  EXPECT_EQ(SurfaceOfBaseless<std::shared_ptr<SceneJumpOp>>(L), (Surface{0, 3, 5, 1}));
  EXPECT_EQ(SurfaceOfBaseless<std::shared_ptr<SceneConfig>>(L), (Surface{0, 6, 0, 6}));
  EXPECT_EQ(SurfaceOf<ActionSelector>(L), (Surface{0, 3, 3, 3}));
  EXPECT_EQ((SurfaceOf<std::shared_ptr<ActionSelectOp>, std::shared_ptr<UIActionOp>>(L)), (Surface{0, 0, 1, 1}));
  for (const char* withConstructor : {"SceneConnection", "SceneJumpOp", "SceneConfig", "ActionSelectOp"})
    EXPECT_TRUE(HasConstructor(withConstructor)) << withConstructor;
  for (const char* without : {"UICommonWrapper", "UIEvent", "SceneJumpManager", "ActionSelector"})
    EXPECT_FALSE(HasConstructor(without)) << without;
}

TEST_F(UIFlowBindingsTest, AScriptHoldsAJumpAndFollowsItsProgress) {
  // The config of the scene being left gets onPreSceneLeave, and the one being entered gets
  // onProgressUpdate. Waiting in the first holds back the whole load: after two frames the leave
  // note is still the only one.
  ASSERT_TRUE(Run(R"(
    notes = {}
    local function note(text) notes[#notes + 1] = text end
    local start = SceneConfig()
    start.onPreSceneLeave = function(op, keep) note("leave " .. op.from .. ">" .. op.to) op:Wait() held = op end
    SceneJumpManager.RegisterConfig("Start", start)
    local town = SceneConfig()
    town.onProgressUpdate = function(op) note(string.format("%.1f", op.progress)) end
    SceneJumpManager.RegisterConfig("Town", town)
    SceneJumpManager.JumpTo(nil, "Town", false, function(ok) note("done " .. tostring(ok)) end)
  )"));
  Frames(2);
  EXPECT_EQ(Eval("#notes .. ' ' .. tostring(held.keepWaiting)"), "1 true");
  ASSERT_TRUE(Run("held:Pulse()"));
  Frames(4);
  // One leave note, five progress notes rounded to one decimal, then the jump's own callback,
  // which comes last.
  EXPECT_EQ(Eval("table.concat(notes, ', ')"), "leave Start>Town, 0.1, 0.1, 0.2, 0.2, 1.0, done true");
  // GetPreScene counts back from the current scene: 1 gives "Start", and 2 gives nil because
  // nothing came before it.
  EXPECT_EQ(Eval("SceneJumpManager.current .. ' ' .. SceneJumpManager.GetPreScene(1)"), "Town Start");
  EXPECT_EQ(Eval("tostring(SceneJumpManager.GetPreScene(2)) .. ' ' .. tostring(SceneJumpManager.IsSceneLoading)"),
            "nil false");
  EXPECT_EQ(Eval("tostring(SceneJumpManager.GetConfig('Nowhere'))"), "nil");
  // A scene takes one config; registering "Town" again raises an error and does not replace the
  // first.
  EXPECT_EQ(Eval("select(2, pcall(SceneJumpManager.RegisterConfig, 'Town', SceneConfig()))"),
            "Already register a config for scene:Town");
}

TEST_F(UIFlowBindingsTest, AScriptSteersASelectionThroughItsOp) {
  auto* selector = engine().CreateGameObject("Selector")->AddComponent<qv::ActionSelector>();
  for (const char* name : {"open", "close"}) selector->wayList().AddNewActionWay().name = name;
  int closed = 0;
  // The listener holds a reference to the local counter, so it must not be called after this
  // test's body ends.
  selector->wayList().GetWay(1)->onStartPlay().AddListener([&closed] { ++closed; });
  SetGlobal("selector", selector);
  // The script asks for "open", but the start callback renames the op to "close" and holds it. The
  // choice is read after the wait, so way 1 plays once Pulse is called, and not before.
  ASSERT_TRUE(Run(R"(
    selector.onStartSelect = function(op) op.selectName = "close" op:Wait() held = op end
    selector:Select("open")
  )"));
  Frames(2);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(Eval("held.selectName .. ' ' .. tostring(held.keepWaiting) .. ' ' .. tostring(held.isCanceled)"),
            "close true false");
  ASSERT_TRUE(Run("held:Pulse()"));
  Frames(1);
  EXPECT_EQ(closed, 1);
  // To a script wayList is an array of names. The default stays "open" although "close" was
  // played.
  EXPECT_EQ(Eval("table.concat(selector.wayList, ',') .. ' ' .. selector.defaultActionName"), "open,close open");
}

TEST_F(UIFlowBindingsTest, AScriptAnswersCustomEventsAndSwitchesConnections) {
  auto* events = engine().CreateGameObject("Events")->AddComponent<qv::UIEvent>();
  engine::GameObject* hud = engine().CreateGameObject("Hud");
  SetGlobal("events", events);
  SetGlobal("hud", hud);
  // The handler is asked on each of the four fires, whether it answered true for "intro" or false
  // for "tip", so an answer is not remembered. After ResetCustomEvent the fifth fire does not
  // reach it, which leaves asked at 4.
  ASSERT_TRUE(Run(R"(
    asked = 0
    events:SetCustomEvent(function(name) asked = asked + 1 return name == "intro" end)
    events:FireCustomEvent("intro") events:FireCustomEvent("intro")
    events:FireCustomEvent("tip") events:FireCustomEvent("tip")
    events:ResetCustomEvent() events:FireCustomEvent("intro")
    local connections = SceneConnection.INSTANCE
    connections.onSceneConnectActive = function(scene, ui, active) switched = scene .. tostring(ui) .. tostring(active) end
    connections:RegisterConnection("Start", hud, nil)
    connections:SetSceneConnectionsActive("Start", false)
  )"));
  EXPECT_EQ(Eval("asked"), "4");
  // The callback's three arguments joined: the scene "Start", a nil ui, as nil was registered
  // after hud, and the new state false.
  EXPECT_EQ(Eval("switched"), "Startnilfalse");
  EXPECT_FALSE(hud->activeSelf());
}

}  // namespace

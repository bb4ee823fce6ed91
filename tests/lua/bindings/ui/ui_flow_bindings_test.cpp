// The bound UI event components, action selectors and scene jumps: their member counts, and
// scripts that hold and steer selections, jump between scenes and answer custom events.
#include "lua/bindings/ui/ui_bindings.h"

#include <gtest/gtest.h>

#include <map>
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
#include "ui/framework/action_selector.h"
#include "ui/framework/scene_config.h"
#include "ui/framework/scene_connection.h"
#include "ui/framework/scene_jump_manager.h"
#include "ui/framework/ui_common_wrapper.h"
#include "ui/framework/ui_event.h"

namespace {

// The script interface of one class, as its tables hold it.
struct Shape {
  int statics = 0, instance = 0, readable = 0, writable = 0;
  bool constructor = false;
  friend bool operator==(const Shape&, const Shape&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Shape& s) {
    return out << s.statics << " static, " << s.instance << " instance, " << s.readable << " readable, " << s.writable
               << " writable" << (s.constructor ? ", constructor" : "");
  }
};

class UIFlowCountsTest : public luatest::LuaTest {
 protected:
  // Only these wrappers: no base is registered, so every name is the class's own.
  UIFlowCountsTest() {
    engine::LuaEnvironmentOptions options;
    options.registrars = {&qv::Lua_UICommonWrapper::reg,  &qv::Lua_UIEvent::reg,       &qv::Lua_SceneConnection::reg,
                          &qv::Lua_SceneJumpManager::reg, &qv::Lua_SceneJumpOp::reg,   &qv::Lua_SceneConfig::reg,
                          &qv::Lua_ActionSelector::reg,   &qv::Lua_ActionSelectOp::reg};
    Start(options);
  }
  int Count(int tableRef, int type) {
    if (tableRef == LUA_NOREF) return 0;
    int n = 0;
    lua_rawgeti(L(), LUA_REGISTRYINDEX, tableRef);
    lua_pushnil(L());
    while (lua_next(L(), -2) != 0) {
      const bool named = lua_type(L(), -2) == LUA_TSTRING && std::string(lua_tostring(L(), -2)).rfind("__", 0) != 0;
      if (named && lua_type(L(), -1) == type) ++n;
      lua_pop(L(), 1);
    }
    lua_pop(L(), 1);
    return n;
  }
  template <class T>
  Shape ShapeOf(const std::string& scriptName) {
    const engine::LuaClassInfo* c = engine::lua_detail::FindClass(L(), engine::LuaKeyOf<T>());
    if (c == nullptr) return {};
    Shape s;
    s.statics = Count(c->classTable, LUA_TFUNCTION);
    s.instance = Count(c->members, LUA_TFUNCTION);
    s.readable = Count(c->getters, LUA_TFUNCTION) + Count(c->staticGetters, LUA_TFUNCTION);
    s.writable = Count(c->setters, LUA_TFUNCTION) + Count(c->staticSetters, LUA_TFUNCTION);
    s.constructor = Eval("select(2, pcall(" + scriptName + "))").find("has no constructor") == std::string::npos;
    return s;
  }
};

TEST_F(UIFlowCountsTest, EveryBoundTypeHasTheMembersOfItsScriptInterface) {
  using namespace qv;
  const std::map<std::string, Shape> counts = {
      {"UICommonWrapper", ShapeOf<UICommonWrapper>("UICommonWrapper")},
      {"UIEvent", ShapeOf<UIEvent>("UIEvent")},
      {"SceneConnection", ShapeOf<std::shared_ptr<SceneConnection>>("SceneConnection")},
      {"SceneJumpManager", ShapeOf<SceneJumpManager>("SceneJumpManager")},
      {"SceneJumpOp", ShapeOf<std::shared_ptr<SceneJumpOp>>("SceneJumpOp")},
      {"SceneConfig", ShapeOf<std::shared_ptr<SceneConfig>>("SceneConfig")},
      {"ActionSelector", ShapeOf<ActionSelector>("ActionSelector")},
      {"ActionSelectOp", ShapeOf<std::shared_ptr<ActionSelectOp>>("ActionSelectOp")},
  };
  const std::map<std::string, Shape> expected = {
      {"UICommonWrapper", {0, 30, 0, 0, false}}, {"UIEvent", {0, 3, 0, 1, false}},
      {"SceneConnection", {0, 4, 1, 1, true}},   {"SceneJumpManager", {8, 0, 3, 1, false}},
      {"SceneJumpOp", {0, 3, 5, 1, true}},       {"SceneConfig", {0, 6, 0, 6, true}},
      {"ActionSelector", {0, 3, 3, 3, false}},   {"ActionSelectOp", {0, 0, 1, 1, true}},
  };
  EXPECT_EQ(counts, expected);
}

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
    for (const qv::BindList* list :
         {&qv::BindEngine::GetBindList(), &qv::BindEngineUI::GetBindList(), &qv::BindCustom::GetBindList()})
      options.registrars.insert(options.registrars.end(), list->begin(), list->end());
    Start(options);
  }
  template <class T>
  void SetGlobal(const char* name, T* value) {
    engine::LuaPush(L(), value);
    lua_setglobal(L(), name);
  }
};

TEST_F(UIFlowBindingsTest, AScriptHoldsAJumpAndFollowsItsProgress) {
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
  EXPECT_EQ(Eval("table.concat(notes, ', ')"), "leave Start>Town, 0.1, 0.1, 0.2, 0.2, 1.0, done true");
  EXPECT_EQ(Eval("SceneJumpManager.current .. ' ' .. SceneJumpManager.GetPreScene(1)"), "Town Start");
  EXPECT_EQ(Eval("tostring(SceneJumpManager.GetPreScene(2)) .. ' ' .. tostring(SceneJumpManager.IsSceneLoading)"),
            "nil false");
  EXPECT_EQ(Eval("tostring(SceneJumpManager.GetConfig('Nowhere'))"), "nil");
  EXPECT_EQ(Eval("select(2, pcall(SceneJumpManager.RegisterConfig, 'Town', SceneConfig()))"),
            "Already register a config for scene:Town");
}

TEST_F(UIFlowBindingsTest, AScriptSteersASelectionThroughItsOp) {
  auto* selector = engine().CreateGameObject("Selector")->AddComponent<qv::ActionSelector>();
  for (const char* name : {"open", "close"}) selector->wayList().AddNewActionWay().name = name;
  int closed = 0;
  selector->wayList().GetWay(1)->onStartPlay().AddListener([&closed] { ++closed; });
  SetGlobal("selector", selector);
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
  EXPECT_EQ(Eval("table.concat(selector.wayList, ',') .. ' ' .. selector.defaultActionName"), "open,close open");
}

TEST_F(UIFlowBindingsTest, AScriptAnswersCustomEventsAndSwitchesConnections) {
  auto* events = engine().CreateGameObject("Events")->AddComponent<qv::UIEvent>();
  engine::GameObject* hud = engine().CreateGameObject("Hud");
  SetGlobal("events", events);
  SetGlobal("hud", hud);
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
  EXPECT_EQ(Eval("switched"), "Startnilfalse");
  EXPECT_FALSE(hud->activeSelf());
}

}  // namespace

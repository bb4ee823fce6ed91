#include "lua/components/lua_script.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/gameobject.h"
#include "engine/luart/lua_allocation_faults.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/lua/lua_host_bindings.h"
#include "lua/components/lua_coroutine.h"
#include "lua/components/register_types.h"
#include "lua/host/lua_host_fixture.h"
#include "support/lua_allocation_sweep.h"

namespace {

using luahost::Plugin;
using luahost::PluginDir;

std::string ObjectName(engine::GameObject& object) { return object.name(); }
std::string TransformOwner(engine::Transform& transform) { return transform.gameObject()->name(); }

void RegisterTestBindings(lua_State* L) {
  qv::Lua_LuaCoroutine::reg(L);
  qv::Lua_WaitForLateUpdate::reg(L);
  qv::Lua_LuaBehaviour::reg(L);
  engine::LuaClass<engine::GameObject>(L, "GameObject").Method<&ObjectName>("Name");
  engine::LuaClass<engine::Transform>(L, "Transform").Method<&TransformOwner>("Owner");
}

// The plugin "game" with a class file "panel" that records what its instances receive; the
// registry entry's "use" loads class files into fields named like the files.
constexpr const char* kGameMain = R"lua(
events = {}
local game = {}
plugins.game = game
function game.use(file)
  uses = (uses or "") .. file .. ";"
  if file ~= "panel" then return end
  local Panel = {}
  Panel.__index = Panel
  function Panel.new() return setmetatable({}, Panel) end
  function Panel:Awake() events[#events + 1] = "Awake " .. self.gameObject:Name() end
  function Panel:OnEnable() events[#events + 1] = "OnEnable " .. self.transform:Owner() end
  function Panel:OnDisable() events[#events + 1] = "OnDisable" end
  game[file] = Panel
end
game["broken"] = { new = function() return 7 end }
)lua";

// The GUID table: every case the component meets.
constexpr const char* kRefCache = R"({
  "panel-guid": "Assets/LuaPlugins/game/panel.lua",
  "missing-guid": "Assets/LuaPlugins/game/missing.lua",
  "broken-guid": "Assets/LuaPlugins/game/broken.lua",
  "outside-guid": "Assets/Elsewhere/thing.lua"
})";

class LuaScriptTest : public luahost::LuaHostTest {
 protected:
  void SetUp() override {
    qv::LuaManager::AddBindings(&RegisterTestBindings);
    luahost::ScriptBundle game = Plugin("game", kGameMain);
    game.scripts[PluginDir("game") + "/panel"] = "return 'panel source'";
    StartWithPlugins({game, {"refcache", "Assets", {}, {{"Assets/refCache.json", kRefCache}}}});
    ASSERT_TRUE(qv::LuaManager::LaunchPlugin("game"));
  }

  // A script component created on an inactive object named "Panel", then the object activated.
  qv::LuaScript* AddScript(const std::string& guid) {
    engine::GameObject* object = engine().CreateGameObject("Panel");
    object->SetActive(false);
    auto* script = object->AddComponent<qv::LuaScript>();
    script->guid = guid;
    object->SetActive(true);
    return script;
  }

  std::string Events() {
    if (!RunLua("eventsText = table.concat(events, ',')")) return "<script error>";
    return GlobalText("eventsText").value_or("<none>");
  }
};

TEST_F(LuaScriptTest, CreationMakesAndBindsAnInstanceOfTheClass) {
  qv::LuaScript* script = AddScript("panel-guid");
  ASSERT_TRUE(script->luaObject());
  EXPECT_EQ(GlobalText("uses"), "panel;");
  // The creation step is the class's own: the bind catches up the enable, the engine adds its own.
  EXPECT_EQ(Events(), "Awake Panel,OnEnable Panel,OnEnable Panel");
  EXPECT_FALSE(script->_isAwake);
  script->gameObject()->SetActive(false);
  EXPECT_EQ(Events(), "Awake Panel,OnEnable Panel,OnEnable Panel,OnDisable");
}

TEST_F(LuaScriptTest, ScenesNameTheComponentsAndSetTheGuid) {
  qv::RegisterLuaComponentTypes();
  engine().LoadSceneFromJson("Panels", R"({"objects": [{"name": "Panel", "components": [
      {"type": "LuaScript", "fields": {"guid": "panel-guid"}}, {"type": "LuaCoroutine"}, {"type": "LuaBehaviour"}]}]})",
                             engine::LoadSceneMode::Additive);
  engine::GameObject* object = engine().FindByName("Panel");
  ASSERT_NE(object, nullptr);
  auto* script = object->GetComponent<qv::LuaScript>();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->guid, "panel-guid");
  EXPECT_TRUE(script->luaObject());
  EXPECT_NE(object->GetComponent<qv::LuaCoroutine>(), nullptr);
}

TEST_F(LuaScriptTest, FailuresAreLoggedAndLeaveTheComponentUnbound) {
  struct Case {
    const char* guid;
    const char* logged;
  };
  const Case cases[] = {
      {"unknown-guid", "no script recorded for GUID unknown-guid"},
      {"missing-guid", "Can not find lua class in plugin = game,class = missing"},
      {"broken-guid", "made no table"},
      {"outside-guid", "lies in no plugin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guid);
    log_.Clear();
    qv::LuaScript* script = AddScript(c.guid);
    EXPECT_FALSE(script->luaObject());
    EXPECT_TRUE(log_.Contains(c.logged));
  }
}

// A script component's creation is host code calling into the state outside every bound call:
// the class lookup through the plugin's "use", the instance, its fields, the bind and the events
// the bind forwards. Under the stress build's failing allocator every Lua allocation of one
// creation fails once in turn: nothing crashes or leaks, a creation that came out otherwise
// has logged why, and creations work again afterwards.
TEST_F(LuaScriptTest, EveryLuaAllocationOfACreationMayFail) {
  if (!engine::LuaAllocationFaults::kAvailable) GTEST_SKIP() << "needs the stress build's failing Lua allocator";
  auto reset = [&] { ASSERT_TRUE(RunLua("events = {}")); };
  // One creation, then the object goes.
  auto createOnce = [&] {
    qv::LuaScript* script = AddScript("panel-guid");
    engine::DestroyImmediate(script->gameObject());
  };
  reset();
  createOnce();
  const std::string expected = Events();
  ASSERT_EQ(expected, "Awake Panel,OnEnable Panel,OnEnable Panel,OnDisable");
  reset();
  const uint64_t total = qvtest::LuaAllocationsOf(createOnce);
  qvtest::SweepLuaAllocationFailures(1, total, log_, reset, createOnce,
                                     [&](uint64_t) { return Events() == expected || qvtest::AnErrorWasLogged(log_); });
  reset();
  createOnce();
  EXPECT_EQ(Events(), expected) << "a creation after the failures";
}

}  // namespace

/*
 * Checks how a LuaBehaviour passes engine events on to the script table bound to it. Each test
 * binds a table, raises events through the engine or the component, and compares the recorded
 * text, in which both order and absence count. The tables come mostly from Recorder(), which also
 * listens for events that must not be forwarded. Binding itself delivers catch-up events, so tests
 * interested only in later ones empty the list right after it. The last tests take the environment
 * away and make its allocations fail.
 */
#include "lua/components/lua_behaviour.h"

#include <gtest/gtest.h>

#include "components_fixture.h"
#include "engine/core/gameobject.h"
#include "engine/luart/lua_allocation_faults.h"
#include "support/lua_allocation_sweep.h"

namespace luacomponents {
namespace {

class LuaBehaviourTest : public LuaComponentsTest {
 protected:
  // Starts the host here and not in the constructor, because a fatal failure in SetUp keeps the
  // test body from running.
  void SetUp() override { StartHost(); }

  // A behaviour on a new object, visible to scripts as the global "comp".
  qv::LuaBehaviour* MakeBehaviour(engine::GameObject* object) {
    // Each call points "comp" at the newest behaviour, so a script always addresses the one made
    // last.
    auto* behaviour = object->AddComponent<qv::LuaBehaviour>();
    SetGlobal("comp", behaviour);
    return behaviour;
  }
};

// The object is already awake and enabled when the table arrives, so the bind delivers Awake and
// OnEnable late. From then on the table hears the events as they happen.
TEST_F(LuaBehaviourTest, BindOnActiveObjectCatchesUpThenForwardsLifecycle) {
  engine::GameObject* object = engine().CreateGameObject("Host");
  qv::LuaBehaviour* behaviour = MakeBehaviour(object);
  ASSERT_TRUE(RunLua("bound = Recorder() comp:__BindLuaTable(bound)"));
  EXPECT_EQ(Events(), "Awake,OnEnable");
  // Reading luaObject gives back the same table, not a copy.
  ASSERT_TRUE(RunLua("assert(comp.luaObject == bound)"));

  Frames(2);  // Start and the updates stay with the host
  behaviour->set_enabled(false);
  behaviour->set_enabled(true);
  object->SetActive(false);
  // The object was switched off one line earlier, which already gave OnDisable. Destroying it
  // therefore adds OnDestroy alone.
  engine::DestroyImmediate(object);
  EXPECT_EQ(Events(), "Awake,OnEnable,OnDisable,OnEnable,OnDisable,OnDestroy");
}

// A component added to an inactive object has not woken up. Binding switches the object on for a
// moment, which delivers Awake and OnEnable, and then off again, which gives OnDisable.
TEST_F(LuaBehaviourTest, BindOnInactiveObjectDeliversPendingEventsAndLeavesItInactive) {
  engine::GameObject* parent = engine().CreateGameObject("Parent");
  engine::GameObject* object = engine().CreateGameObject("Child", parent->transform());
  object->SetActive(false);
  qv::LuaBehaviour* behaviour = MakeBehaviour(object);
  ASSERT_FALSE(behaviour->_isAwake);

  ASSERT_TRUE(RunLua("comp:__BindLuaTable(Recorder())"));
  EXPECT_EQ(Events(), "Awake,OnEnable,OnDisable");
  EXPECT_FALSE(object->activeSelf());
  EXPECT_TRUE(behaviour->_isAwake);

  // Once awake, a later bind on the inactive object catches the new table up from the bind.
  ASSERT_TRUE(RunLua("events = {} comp:__BindLuaTable(Recorder('second'))"));
  // OnEnable appears twice for the second table: the behaviour is awake by now, so the bind first
  // sends Awake and OnEnable as catch-up, and switching the object on and off then adds a real
  // OnEnable and OnDisable.
  EXPECT_EQ(Events(), "second:Awake,second:OnEnable,second:OnEnable,second:OnDisable");
  EXPECT_FALSE(object->activeSelf());
}

TEST_F(LuaBehaviourTest, ForwardsEngineEventsInDeliveryOrderAndNothingElse) {
  engine::GameObject* object = engine().CreateGameObject("Host");
  engine::GameObject* other = engine().CreateGameObject("Other");
  auto* collider = other->AddComponent<engine::Collider>();
  auto* collider2D = other->AddComponent<engine::Collider2D>();
  MakeBehaviour(object);
  // Clearing the list in the same script as the bind drops the catch-up events from the
  // comparison.
  ASSERT_TRUE(RunLua("comp:__BindLuaTable(Recorder()) events = {}"));

  // The recorder has functions for Start and the updates, so these frames would leave entries if
  // the behaviour forwarded them.
  Frames(3);
  engine().RaiseBecameVisible(*object, true);
  engine().RaiseCollision(*object, {other, {}}, true);
  engine().RaiseCollision2D(*object, {other, {}}, true);
  engine().RaiseTrigger(*object, *collider, true);
  engine().RaiseTrigger2D(*object, *collider2D, true);
  // The exits are raised in the reverse order of the enters, so the expected text shows that
  // events arrive in the order they were raised and are not grouped by kind.
  engine().RaiseTrigger2D(*object, *collider2D, false);
  engine().RaiseTrigger(*object, *collider, false);
  engine().RaiseCollision2D(*object, {other, {}}, false);
  engine().RaiseCollision(*object, {other, {}}, false);
  engine().RaiseBecameVisible(*object, false);
  engine().SetApplicationPause(true);
  engine().SetApplicationPause(false);
  // Losing focus and quitting are raised too, but neither is in the expected list, although the
  // recorder would write them down.
  engine().SetApplicationFocus(false);
  engine().Quit();

  EXPECT_EQ(Events(),
            "OnBecameVisible,OnCollisionEnter(Other),OnCollisionEnter2D(Other),OnTriggerEnter(Other),"
            "OnTriggerEnter2D(Other),OnTriggerExit2D(Other),OnTriggerExit(Other),OnCollisionExit2D(Other),"
            "OnCollisionExit(Other),OnBecameInvisible,OnApplicationPause(true),OnApplicationPause(false)");
}

TEST_F(LuaBehaviourTest, BindWithoutTableFailsAndKeepsTheBoundOne) {
  MakeBehaviour(engine().CreateGameObject("Host"));
  ASSERT_TRUE(RunLua("bound = Recorder() comp:__BindLuaTable(bound) events = {}"));
  // The method is fetched as a plain value and given its object by hand, so that pcall can catch
  // the error. The message and the result are kept in globals for the checks that follow.
  ASSERT_TRUE(RunLua("ok, err = pcall(comp.__BindLuaTable, comp, nil) errText = tostring(err)"));
  EXPECT_NE(GlobalText("errText").value_or("").find("LuaObject is null"), std::string::npos);
  // A refused bind must leave the earlier table in place, and must not send it any events either.
  ASSERT_TRUE(RunLua("assert(not ok) assert(comp.luaObject == bound)"));
  EXPECT_EQ(Events(), "");
}

// The old table gets no OnDisable or OnDestroy when another takes its place. A script that needs
// to tidy up cannot count on the replacement to tell it. The new table is caught up as on a first
// bind.
TEST_F(LuaBehaviourTest, ReplacingTheTableCallsNothingOnTheOldOne) {
  engine::GameObject* object = engine().CreateGameObject("Host");
  MakeBehaviour(object);
  ASSERT_TRUE(RunLua("comp:__BindLuaTable(Recorder('old')) comp:__BindLuaTable(Recorder('new'))"));
  engine().RaiseBecameVisible(*object, true);
  EXPECT_EQ(Events(), "old:Awake,old:OnEnable,new:Awake,new:OnEnable,new:OnBecameVisible");
}

TEST_F(LuaBehaviourTest, MissingFunctionsAndScriptErrorsLeaveTheComponentWorking) {
  engine::GameObject* object = engine().CreateGameObject("Host");
  MakeBehaviour(object);
  // Three entries for three cases: a function that raises, a value that is not a function, and one
  // that works. The table also lacks Awake and OnEnable, so the bind has to pass over missing
  // functions.
  ASSERT_TRUE(RunLua(R"(
    comp:__BindLuaTable({
      OnBecameVisible = function() error("boom") end,
      OnBecameInvisible = 42,
      OnApplicationPause = function(self, paused) record("pause " .. tostring(paused)) end,
    }))"));
  engine().RaiseBecameVisible(*object, true);
  engine().RaiseBecameVisible(*object, false);
  engine().SetApplicationPause(true);
  EXPECT_TRUE(log_.Contains("boom"));
  // The error was logged and the 42 skipped, and the behaviour still delivers the next event with
  // its argument.
  EXPECT_EQ(Events(), "pause true");
}

TEST_F(LuaBehaviourTest, FunctionsAreFoundThroughMetatablesAndARaisingIndexIsReported) {
  engine::GameObject* object = engine().CreateGameObject("Host");
  MakeBehaviour(object);
  // The instance holds no functions itself. The lookup has to go from it to Class and on to Base,
  // so it must respect metatables and not read the table raw.
  ASSERT_TRUE(RunLua(R"(
    local Base = { OnBecameVisible = function(self) record("base method") end }
    Class = setmetatable({}, { __index = Base })
    instance = setmetatable({}, { __index = Class })
    comp:__BindLuaTable(instance)
  )"));
  engine().RaiseBecameVisible(*object, true);
  // Every event looks again: a method given later is found at once.
  ASSERT_TRUE(RunLua("function Class.OnBecameVisible(self) record('class method') end"));
  engine().RaiseBecameVisible(*object, true);
  // Now __index is a function that makes a new handler for whatever name is asked for; the
  // recorded text shows that the name was the event's.
  ASSERT_TRUE(RunLua(
      "setmetatable(instance, { __index = function(t, k) return function() record('index function ' .. k) end end })"));
  engine().RaiseBecameVisible(*object, true);
  ASSERT_TRUE(RunLua("setmetatable(instance, { __index = function() error('index boom') end })"));
  engine().RaiseBecameVisible(*object, true);
  EXPECT_TRUE(log_.Contains("index boom"));
  // Four events leave three entries: the last lookup raised an error, which was logged, and its
  // event was dropped.
  EXPECT_EQ(Events(), "base method,class method,index function OnBecameVisible");
}

TEST_F(LuaBehaviourTest, DestroyedEnvironmentMakesTheNextEventForgetTheTable) {
  engine::GameObject* object = engine().CreateGameObject("Host");
  qv::LuaBehaviour* behaviour = MakeBehaviour(object);
  ASSERT_TRUE(RunLua("comp:__BindLuaTable(Recorder())"));
  ASSERT_TRUE(behaviour->luaObject());

  // Ends the environment while the behaviour still holds its table, so the next event meets a
  // reference whose Lua state is gone. It must let go of the table without calling into it.
  qv::LuaManager::INSTANCE()->DestroyLuaSvr();
  ASSERT_FALSE(qv::LuaManager::IsLuaReady());
  engine().RaiseBecameVisible(*object, true);
  EXPECT_FALSE(behaviour->luaObject());

  // A new environment takes new tables; the forgotten one stays forgotten.
  StartHost();
  // Globals went with the old environment, so the behaviour has to be published again. The
  // behaviour itself lived on and is awake, so the new bind sends the usual catch-up events.
  SetGlobal("comp", behaviour);
  ASSERT_TRUE(RunLua("assert(comp.luaObject == nil) comp:__BindLuaTable(Recorder())"));
  engine().RaiseBecameVisible(*object, false);
  EXPECT_EQ(Events(), "Awake,OnEnable,OnBecameInvisible");
}

// Each event a behaviour forwards looks its function up and calls it from host code, outside
// every bound call. Under the stress build's failing allocator every Lua allocation of a round
// of events fails once in turn: nothing crashes or leaks, a failed event has logged why, and
// the events that follow reach the table again.
TEST_F(LuaBehaviourTest, EveryLuaAllocationOfAnEventMayFail) {
  if (!engine::LuaAllocationFaults::kAvailable) GTEST_SKIP() << "needs the stress build's failing Lua allocator";
  engine::GameObject* object = engine().CreateGameObject("Host");
  qv::LuaBehaviour* behaviour = MakeBehaviour(object);
  ASSERT_TRUE(RunLua("comp:__BindLuaTable(Recorder())"));
  // The ASSERT leaves only the lambda if it fails; the test goes on from there. Emptying the list
  // keeps each round's events apart.
  auto reset = [&] { ASSERT_TRUE(RunLua("events = {}")); };
  auto round = [&] {
    behaviour->set_enabled(false);
    behaviour->set_enabled(true);
    Frames(1);  // lets go of the released references, so that the next lookups make new ones
  };
  // A first round outside the count lets allocations that happen only once take place, so the
  // total below is that of a repeated round.
  round();
  reset();
  const uint64_t total = qvtest::LuaAllocationsOf(round);
  // Goes from the first allocation of a round to the last counted one. After each failing round
  // either both events arrived, because the failure did not matter to them, or an error must be in
  // the log; a lost event without a log entry fails the test.
  qvtest::SweepLuaAllocationFailures(1, total, log_, reset, round, [&](uint64_t) {
    return Events() == "OnDisable,OnEnable" || qvtest::AnErrorWasLogged(log_);
  });
  // One more round without failures shows that the sweep left the behaviour bound and its table
  // reachable.
  reset();
  round();
  EXPECT_EQ(Events(), "OnDisable,OnEnable") << "events after the failures";
}

}  // namespace
}  // namespace luacomponents

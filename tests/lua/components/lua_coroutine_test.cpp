/*
 * Runs Lua snippets against one LuaCoroutine component on a running engine and checks in which
 * frame, in what order and how often the functions given to ExecuteWhen are called. The fixture
 * starts the host and publishes the component to scripts as `co`. Scripts leave their trace
 * through `record`, and the tests compare the comma-joined text that Events() returns. A script
 * that reads `frame` needs its frames stepped through Frame(), which sets that global first.
 */
#include "lua/components/lua_coroutine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "components_fixture.h"
#include "engine/core/gameobject.h"
#include "engine/core/routine.h"

namespace luacomponents {
namespace {

class LuaCoroutineTest : public LuaComponentsTest {
 protected:
  void SetUp() override {
    StartHost();
    coroutine_ = engine().CreateGameObject("Coroutines")->AddComponent<qv::LuaCoroutine>();
    SetGlobal("co", coroutine_);
  }

  // Frame count as scripts see it, so that a function can tell in which frame it ran.
  void Frame() {
    // Set before the frame runs, so a function called in the first Frame() after `start` was read
    // reports `start` itself, not `start + 1`.
    SetGlobal("frame", engine().frameCount());
    Frames(1);
  }

  // How many times the script's `step` ran.
  std::string Calls() {
    // Converted in Lua because GlobalText gives no value for a number.
    if (!RunLua("callsText = tostring(calls)")) return "<script error>";
    return GlobalText("callsText").value_or("<none>");
  }

  qv::LuaCoroutine* coroutine_ = nullptr;
};

TEST_F(LuaCoroutineTest, LateUpdateEntriesRunInCallOrderIncludingThoseQueuedDuringTheWalk) {
  ASSERT_TRUE(RunLua(R"(
    local late = WaitForLateUpdate()
    co:ExecuteWhen(late, function(p)
      record(p)
      co:ExecuteWhen(late, record, "queued by first")
    end, "first")
    co:ExecuteWhen(late, record, "second")
    record("queued")
  )"));
  EXPECT_EQ(Events(), "queued");
  // One frame is enough for all three: the entry queued by "first" lands behind "second" and is
  // still reached by the same walk.
  Frame();
  EXPECT_EQ(Events(), "queued,first,second,queued by first");
  // Functions and their parameters sit in two lists that must shrink together; the extra frame
  // below shows that nothing runs twice.
  EXPECT_TRUE(coroutine_->_funcs->empty());
  EXPECT_TRUE(coroutine_->_params->empty());
  Frame();
  EXPECT_EQ(Events(), "queued,first,second,queued by first");
}

TEST_F(LuaCoroutineTest, LateUpdateWalkGoesOnAfterAScriptError) {
  ASSERT_TRUE(RunLua(R"(
    local late = WaitForLateUpdate()
    co:ExecuteWhen(late, function() error("late boom") end)
    co:ExecuteWhen(late, record, "after")
  )"));
  Frame();
  EXPECT_TRUE(log_.Contains("late boom"));
  EXPECT_EQ(Events(), "after");
}

TEST_F(LuaCoroutineTest, EngineWaitsRunTheFunctionOnceTheyAreSatisfied) {
  ASSERT_TRUE(RunLua(R"(
    co:ExecuteWhen(nil, function(p) record(p .. "@" .. frame) end, "next")
    co:ExecuteWhen(WaitForSeconds(0.5), function(p) record(p .. "@" .. frame) end, "half")
  )"));
  const int start = engine().frameCount();
  EXPECT_EQ(Events(), "");
  // 40 frames are about 0.67 s, well past the 0.5 s wait.
  for (int i = 0; i < 40; ++i) Frame();  // 1/60 s each
  const std::string next = "next@" + std::to_string(start);
  const std::string events = Events();
  EXPECT_EQ(events.rfind(next + ",half@", 0), 0u) << events;
  const int halfFrame = std::stoi(events.substr(events.find("half@") + 5));
  // 0.5 s at 1/60 s a frame is 30 frames; one frame either way is accepted.
  EXPECT_GE(halfFrame - start, 29);
  EXPECT_LE(halfFrame - start, 31);
}

TEST_F(LuaCoroutineTest, AsynchronousOperationsAndBundleRequestsRunTheFunctionOnceDone) {
  const auto sceneLoad = std::make_shared<engine::AsyncOperation>();
  SetGlobal("sceneLoad", sceneLoad);
  ASSERT_TRUE(RunLua(R"(
    request = AssetBundleGroup.Request()
    co:ExecuteWhen(sceneLoad, function(p) record(p .. "@" .. frame) end, "scene")
    co:ExecuteWhen(request, function(p) record(p .. "@" .. frame) end, "bundle")
  )"));
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(Events(), "");
  sceneLoad->Finish();
  // Read between frames, so it equals the `frame` value that the next Frame() publishes: the
  // function must run in the very next frame.
  const int sceneDone = engine().frameCount();
  Frame();
  ASSERT_TRUE(RunLua("request:NotifyDone(nil, true)"));
  const int requestDone = engine().frameCount();
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(Events(), "scene@" + std::to_string(sceneDone) + ",bundle@" + std::to_string(requestDone));
}

TEST_F(LuaCoroutineTest, UnknownInstructionIsAScriptError) {
  ASSERT_TRUE(RunLua("ok, err = pcall(co.ExecuteWhen, co, 42, record, 'x') errText = tostring(err)"));
  EXPECT_NE(GlobalText("errText").value_or("").find("is no wait instruction"), std::string::npos);
  // A rejected call must not leave an entry behind, which a frame would run.
  Frame();
  EXPECT_EQ(Events(), "");
}

TEST_F(LuaCoroutineTest, SelfRequeuingFunctionCannotHangTheFrameAndLosesNoEntry) {
  // Each call queues the next one until `remaining` reaches zero: far more than one walk runs.
  const int total = static_cast<int>(3 * qv::LuaCoroutine::kMaxQueuedDuringWalk);
  SetGlobal("remaining", total);
  ASSERT_TRUE(RunLua(R"(
    calls = 0
    local late = WaitForLateUpdate()
    function step(n)
      calls = calls + 1
      assert(n == calls, "out of order")
      remaining = remaining - 1
      if remaining > 0 then co:ExecuteWhen(late, step, n + 1) end
    end
    co:ExecuteWhen(late, step, 1)
  )"));
  Frame();
  // The entry present at the start does not count against the limit, hence the 1 on top.
  EXPECT_EQ(Calls(), std::to_string(1 + qv::LuaCoroutine::kMaxQueuedDuringWalk));
  EXPECT_EQ(coroutine_->_funcs->size(), 1u);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(Calls(), std::to_string(total));
  EXPECT_TRUE(coroutine_->_funcs->empty());
  // With K as the limit and 3K calls in total, the first two frames make K + 1 calls each and put
  // off one entry each; the third makes the last K - 2 and puts off none.
  EXPECT_EQ(log_.Count("wait for the next late update"), 2);
}

}  // namespace
}  // namespace luacomponents

// Script-visible behaviour of the service components and registries: the local database on a
// real SQLite file, the task queue and the timer driven by script functions, the timing probes,
// the log capture, the persistent-object registry and the dispatcher.
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "services/dispatch/async_task_util.h"
#include "services/log_capture/game_logger.h"
#include "services/logging/qv_debug.h"
#include "services/queue/game_queue_task.h"
#include "services/timer/u_timer.h"
#include "services_fixture.h"

namespace servicestest {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

using ComponentsBindingsTest = ServicesLuaTest;

// Compares only the last part of each path, at any depth below root, and stops at the first match.
// The root must exist, since the iterator's constructor throws otherwise.
bool FileUnder(const fs::path& root, const std::string& name) {
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.path().filename() == name) return true;
  return false;
}

TEST_F(ComponentsBindingsTest, LocalDatabaseKeyValuesOnASqliteFile) {
  // SetValue is used in three shapes: key and value; id, key and value; table, id, key and value.
  // The second write to n must replace the first, the quote and semicolons in the first value must
  // come back as plain text, and deleting an absent key is no error.
  ASSERT_TRUE(
      Run("db = GameLocalDB.INSTANCE\n"
          "db:SetValue('name', \"it's; DROP TABLE common;--\")\n"
          "db:SetValue('n', 3); db:SetValue('n', 4)\n"
          "db:SetValue(7, 'k', 'seven'); db:SetValue('other', 2, 'k', 'two')\n"
          "db:DeleteValue('gone')"));
  EXPECT_TRUE(FileUnder(temp_.path(), "gamedata.db"));
  struct Case {
    const char* expression;
    const char* expected;
  };
  // A missing key gives the caller's default, or an empty text when none is passed, even for a
  // table that was never written. GetAllValues answers with a JSON array as text, but with a final
  // argument of 1 it gives a single bare value, or nil when there is no row.
  const Case cases[] = {
      {"db:GetValue('name')", "it's; DROP TABLE common;--"},
      {"db:GetValue('n')", "4"},
      {"db:GetValue('missing')", ""},
      {"db:GetValue('missing', 'def')", "def"},
      {"db:GetValue(7, 'k', 'def')", "seven"},
      {"db:GetValue('other', 2, 'k', 'def')", "two"},
      {"db:GetValue('nowhere', 2, 'k', 'def')", "def"},
      {"db:GetAllValues(7)", "[\"seven\"]"},
      {"db:GetAllValues(8)", "[]"},
      {"db:GetAllValues('common', 8, 1)", "nil"},
      {"db:GetAllValues('other', 2)", "[\"two\"]"},
      {"db:GetAllValues(7, 1)", "seven"},
      {"GameLocalDB.UserTableDefName .. GameLocalDB.UserTableDefId", "common0"},
      {"GameLocalDB.UserTableDefCol", "(userId int, key char(32), value text)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
  EXPECT_EQ(Try("db:GetValue()"), "No matched override function to call");
  // The value survives the component: a new instance reopens the same file.
  ASSERT_TRUE(Run("GameLocalDB.Destroy()"));
  Frames(1);
  EXPECT_EQ(Eval("GameLocalDB.INSTANCE:GetValue('n')"), "4");
}

TEST_F(ComponentsBindingsTest, LocalDatabaseRawStatements) {
  // The statements build on each other, so their order matters: the first creates the table and
  // its one row, the failing batch must leave that row alone, and the upsert then works on it. A
  // final true makes the statement argument a JSON array run as one batch.
  ASSERT_TRUE(
      Run("db = GameLocalDB.INSTANCE\n"
          "made = db:TryExecNonQuery('raw', '(a text)', \"INSERT INTO raw VALUES ('x')\")\n"
          "rows = db:TryExecQuery('raw', 'SELECT a FROM raw', 'a', 0)\n"
          "failed = db:TryExecNonQuery('raw', '(a text)', '[\"INSERT INTO raw VALUES (1)\", \"BAD SQL\"]', true)\n"
          "after = db:TryExecQuery('raw', 'SELECT a FROM raw', 'a', 0)\n"
          "upsert = db:TryAddOrUpdate('raw', '(a text)', 'SELECT a FROM raw', 'a',"
          " \"INSERT INTO raw VALUES ('y')\", \"UPDATE raw SET a = 'z'\")"));
  EXPECT_EQ(Eval("made"), "1");
  EXPECT_EQ(Eval("rows"), "[\"x\"]");
  // The first INSERT of the batch is valid and the second statement is not, so the whole call
  // reports a negative code instead of a row count.
  EXPECT_EQ(Eval("failed"), "-2");
  EXPECT_EQ(Eval("after"), "[\"x\"]");  // the batch was rolled back
  // The row x already exists, so TryAddOrUpdate takes the UPDATE and not the INSERT: 1 is its
  // result and z the changed value. A wrongly chosen INSERT would have added a y and left x in
  // place.
  EXPECT_EQ(Eval("upsert .. db:TryExecQuery('raw', 'SELECT a FROM raw', 'a', 1)"), "1z");
  EXPECT_THAT(Try("db:TryExecNonQuery('raw', '(a text)', 'not json', true)"), testing::Not(testing::IsEmpty()));
}

// The number a step returns sets the pace: zero runs the next step in the next frame, a positive
// number waits that many seconds, and a negative one ends the task. Steps may come as a table or
// as separate arguments, and a second task waits until the first has ended.
TEST_F(ComponentsBindingsTest, QueueTaskStepsWrittenInLua) {
  auto* queue = engine().CreateGameObject("queue")->AddComponent<qv::GameQueueTask>();
  SetGlobal("q", queue);
  ASSERT_TRUE(
      Run("log = {}\n"
          "local function step(name, pace) return function() log[#log + 1] = name; return pace end end\n"
          "accepted = q:ExecTask({step('a', 0), step('b', 0.5), step('c', -1)}, 0)\n"
          "q:ExecTask(step('d', 0), step('e', -1), 0)"));
  EXPECT_EQ(Eval("accepted"), "true");
  EXPECT_EQ(Eval("table.concat(log)"), "a");  // the first step runs inside ExecTask
  EXPECT_EQ(Eval("q:IsRunning()"), "true");
  Frames(1, 0.1);
  EXPECT_EQ(Eval("table.concat(log)"), "ab");
  // Step b asked for 0.5 seconds and only 0.4 have passed after these four frames, so c must not
  // have run yet.
  Frames(4, 0.1);
  EXPECT_EQ(Eval("table.concat(log)"), "ab");
  // Two more frames bring the wait to 0.6 seconds, clearly past 0.5, so the check does not hang on
  // float rounding at the exact boundary.
  Frames(2, 0.1);
  EXPECT_EQ(Eval("table.concat(log)"), "abcd");  // d starts in the frame c ends
  // Step d returned 0, so e follows one frame later, and its -1 leaves the queue empty.
  Frames(1, 0.1);
  EXPECT_EQ(Eval("table.concat(log)"), "abcde");
  EXPECT_EQ(Eval("q:IsRunning()"), "false");
  EXPECT_EQ(Try("q:ExecTask(0)"), "No matched override function to call");
}

TEST_F(ComponentsBindingsTest, QueueTaskCancelAllAndCap) {
  auto* queue = engine().CreateGameObject("queue")->AddComponent<qv::GameQueueTask>();
  SetGlobal("q", queue);
  // The first task runs its step at once and then waits two seconds; the second is still queued
  // when CancelAll is called.
  ASSERT_TRUE(
      Run("ran = ''; done = 0\n"
          "q:ExecTask(function() ran = ran .. 'a'; return 2 end, 0)\n"
          "q:ExecTask(function() ran = ran .. 'b'; return -1 end, 0)\n"
          "q:CancelAll(function() done = done + 1 end)"));
  // Three seconds would be enough for the first task's wait to end, so a missing b shows that the
  // queued task was dropped and not just delayed. The 1 is the single call of the callback.
  Frames(3, 1.0);
  EXPECT_EQ(Eval("ran .. done"), "a1");
  // The tasks already run reach a cap of 1, so isQueueExecOverTimes is true and ExecTask refuses
  // the next one by returning false. Clear makes room again, which is why the same call succeeds
  // right after it.
  ASSERT_TRUE(
      Run("q.maxQueueExecTimes = 1; over = q.isQueueExecOverTimes\n"
          "refused = q:ExecTask(function() return -1 end, 0)\n"
          "q:Clear(); again = q:ExecTask(function() return -1 end, 0)\n"
          "q:CancelAll(function() idle = true end)"));
  EXPECT_EQ(Eval("q.maxQueueExecTimes"), "1");
  EXPECT_EQ(Eval("over"), "true");
  EXPECT_EQ(Eval("refused"), "false");
  EXPECT_EQ(Eval("again"), "true");
  EXPECT_EQ(Eval("idle"), "true");  // on an idle queue the callback runs at once
  EXPECT_THAT(Try("q.isQueueExecOverTimes = false"), testing::Not(testing::IsEmpty()));
}

TEST_F(ComponentsBindingsTest, TimerCallbacksFromLua) {
  auto* timer = engine().CreateGameObject("timer")->AddComponent<qv::UTimer>();
  SetGlobal("t", timer);
  // The three functions mark the begin, repeat and end of a task by adding their letter to fired,
  // so that one string records both which callbacks ran and in what order.
  ASSERT_TRUE(
      Run("fired = ''\n"
          "function mark(s) return function() fired = fired .. s end end\n"
          "task = t:RunTask('x', 1, 0, 0, mark('f'), mark('g'), mark('h'))"));
  EXPECT_EQ(Eval("task.taskName .. ' ' .. task.delayTime .. ' ' .. task.allreadyRepeate"), "x 1.0 -1");
  // Nine frames reach 0.9 of the one-second delay; the next two reach 1.1, and only the first
  // callback has run by then. The other two follow together one frame later.
  Frames(9, 0.1);
  EXPECT_EQ(Eval("fired"), "");
  Frames(2, 0.1);
  EXPECT_EQ(Eval("fired"), "f");
  Frames(1, 0.1);
  EXPECT_EQ(Eval("fired"), "fgh");
  EXPECT_EQ(Eval("t:GetTimerTask('x').beginTime"), "0.0");
  EXPECT_EQ(Eval("t:GetTimerTask('none')"), "nil");
  // Tasks made by the script, then started by name with code callbacks set from Lua.
  ASSERT_TRUE(
      Run("a = UTimer.UTimerTask(); a.taskName = 'a'; b = UTimer.UTimerTask(); b.taskName = 'b'; b.delayTime = 5\n"
          "t.timerTasks = {a, b}\n"
          "t:SetTaskEvent('a', mark('A'), nil, mark('C')); t:RunTask('a'); t.autoBegin = true"));
  // The script wrote delayTime as the integer 5 and reads 5.0, because the field is a float on the
  // host side.
  EXPECT_EQ(Eval("#t.timerTasks .. t.timerTasks[2].taskName .. t.timerTasks[2].delayTime"), "2b5.0");
  // A task crosses by reference: editing it in the script edits the timer's task.
  ASSERT_TRUE(Run("t:GetTimerTask('b').delayTime = 7; b.repeatCount = 3"));
  EXPECT_EQ(timer->GetTimerTask("b")->delayTime, 7.0f);
  // The host vector counts from zero, so its element 1 is the task the script reaches as
  // timerTasks[2].
  EXPECT_EQ(timer->timerTasks[1]->repeatCount, 3);
  EXPECT_EQ(Eval("t.autoBegin"), "true");
  Frames(1, 0.1);
  Frames(1, 0.1);
  // The task named a has no repeat callback, so the nil is passed over and only A and C join the
  // earlier letters.
  EXPECT_EQ(Eval("fired"), "fghAC");
  ASSERT_TRUE(Run("t:StopAllTask()"));
}

TEST_F(ComponentsBindingsTest, PerfProbesFromLua) {
  // Begin and End nest like brackets: B opens inside A and is recorded under the joined key A_B,
  // while C stands alone. Each End calls the listener once, which gives 3.
  ASSERT_TRUE(
      Run("refreshed = 0; GamePerf.SetPerfListener(function() refreshed = refreshed + 1 end)\n"
          "GamePerf.Begin('A'); GamePerf.Begin('B', nil); GamePerf.End(); GamePerf.End(false)\n"
          "GamePerf.Begin('C', nil, true); GamePerf.End()\n"
          "stats = GamePerf.GetPerfList('B'); all = GamePerf.GetPerfList()"));
  EXPECT_EQ(Eval("refreshed"), "3");
  // The probe is found by its own short name B. The joined text reads as one entry, real key A_B,
  // level 1 below A, and one run.
  EXPECT_EQ(Eval("#stats .. stats[1].realKey .. stats[1].statLevel .. stats[1].totalTimes"), "1A_B11");
  EXPECT_EQ(Eval("#all"), "3");
  // A name has to match as a whole, so the prefix A_ finds nothing even though A_B exists.
  EXPECT_EQ(Eval("#GamePerf.GetPerfList('A_')"), "0");
  EXPECT_EQ(Eval("GamePerf.GetPerfList('A')[1].childList[1]"), "A_B");
  EXPECT_EQ(Eval("GamePerf.SHOW_LOG"), "false");
  ASSERT_TRUE(
      Run("GamePerf.SHOW_LOG = true; GamePerf.Begin('L'); GamePerf.End(); GamePerf.SHOW_LOG = false\n"
          "GamePerf.Clear('A_B'); left = #GamePerf.GetPerfList(); GamePerf.Clear(); none = #GamePerf.GetPerfList()"));
  EXPECT_TRUE(log_.Contains("[PERF] Key[L]"));
  // Probe L makes four entries, clearing A_B leaves three, and the Clear without a key leaves
  // none, hence 30 as two joined digits.
  EXPECT_EQ(Eval("left .. none"), "30");
  ASSERT_TRUE(Run("GamePerf.INSTANCE:SetPerfStatListener(nil); GamePerf.Begin('M'); GamePerf.End()"));
  // The count went from 3 to 4 when L closed.
  EXPECT_EQ(Eval("refreshed"), "4");  // the listener was cleared before M closed
}

TEST_F(ComponentsBindingsTest, LogCaptureAndListeners) {
  // The first listener receives an entry object and the second the same data as separate
  // arguments. Both overwrite their global, so after two messages they hold only the later one.
  ASSERT_TRUE(
      Run("g = GameLogger.INSTANCE; g.isOpen = true; g.Capacity = 5\n"
          "GameLogger.SetLogListener(function(entry) heard = entry.Condition .. '|' .. entry.Type end)\n"
          "GameLogger.SetLogMessageListener(function(kind, condition, stack, time) flat = kind .. condition end)"));
  qv::QVDebug::Log("hello");
  qv::QVDebug::LogWarning("careful");
  Frames(1);
  EXPECT_EQ(Eval("heard"), "[QVDebug] careful|2");
  EXPECT_EQ(Eval("flat"), "2[QVDebug] careful");
  // Level 2 selects just the warning, while level 4 also lets other types through and leaves the
  // choice to the condition text.
  ASSERT_TRUE(Run("warnings = g:GetLog(2); every = g:GetLog(4, 'hello')"));
  EXPECT_EQ(Eval("#warnings .. warnings[1].Condition"), "1[QVDebug] careful");
  // Read as 1, 3 and 12: one entry found, of type 3, with a time text of twelve characters.
  EXPECT_EQ(Eval("#every .. every[1].Type .. #every[1].Time"), "1312");
  // GetLog keeps its last arguments as the logger's filters, so 4 and hello come from the second
  // query above.
  EXPECT_EQ(Eval("g.levelFilter .. g.conditionFilter .. g.Capacity .. tostring(g.isOpen)"), "4hello5true");
  EXPECT_EQ(Eval("g.logPage"), "nil");
  ASSERT_TRUE(Run("GameLogger.Clear(); cleared = #g:GetLog(4); GameLogger.Quit()"));
  EXPECT_EQ(Eval("cleared .. tostring(g.isOpen)"), "0false");
  ASSERT_TRUE(Run("GameLogger.SetLogListener(nil); GameLogger.Destroy()"));
}

TEST_F(ComponentsBindingsTest, PersistentObjectsByKey) {
  SetGlobal("a", engine().CreateGameObject("first"));
  // The Ref turns null when its object is destroyed, which lets the test check the object's end
  // without touching a dangling pointer.
  engine::Ref<engine::GameObject> second(engine().CreateGameObject("second"));
  SetGlobal("b", second.get());
  // The key is already held at the second AddPersist, so that call hands back the object kept
  // first and discards its argument.
  ASSERT_TRUE(
      Run("kept = PersistObjects.AddPersist('k', a, false).name\n"
          "second = PersistObjects.AddPersist('k', b, false).name\n"
          "exists = PersistObjects.IsPersistKeyExist('k'); lookup = PersistObjects.GetPersist('k').name\n"
          "PersistObjects.RemovePersist('k'); gone = PersistObjects.IsPersistKeyExist('k')\n"
          "nothing = PersistObjects.GetPersist('k')"));
  EXPECT_EQ(Eval("kept .. ' ' .. second .. ' ' .. lookup"), "k k k");  // renamed after the key
  EXPECT_EQ(Eval("exists"), "true");
  EXPECT_EQ(Eval("gone"), "false");
  EXPECT_EQ(Eval("nothing"), "nil");
  EXPECT_EQ(second.get(), nullptr);  // the second copy was destroyed at once
}

TEST_F(ComponentsBindingsTest, DispatcherQueuesScriptFunctions) {
  // This has to come before Initialize, because it checks the error raised while there is no
  // dispatcher.
  EXPECT_THAT(Try("AsyncTaskUtil.QueueOnMainThread(function() end)"), HasSubstr("not initialised"));
  ASSERT_TRUE(
      Run("AsyncTaskUtil.Initialize(); ran = ''\n"
          "AsyncTaskUtil.QueueOnMainThread(function() ran = ran .. 'a' end)\n"
          "AsyncTaskUtil.QueueOnMainThread(function() ran = ran .. 'x' end, 1, 'k')\n"
          "AsyncTaskUtil.QueueOnMainThread(function() ran = ran .. 'b' end, 1, 'k')"));
  EXPECT_EQ(Eval("AsyncTaskUtil.Instance ~= nil"), "true");
  Frames(1, 0.1);
  EXPECT_EQ(Eval("ran"), "a");
  // Sixty frames add up to six seconds, well past the delay of 1, so an x that was still queued
  // would have shown up by now.
  Frames(60, 0.1);
  EXPECT_EQ(Eval("ran"), "ab");  // the keyed call replaced the earlier one
  EXPECT_EQ(Try("AsyncTaskUtil.QueueOnMainThread(nil)"), "action must be a function");
  // A delay without a key matches no overload; the nil above does reach one, and so gets a message
  // of its own.
  EXPECT_EQ(Try("AsyncTaskUtil.QueueOnMainThread(function() end, 1)"), "No matched override function to call");
}

TEST_F(ComponentsBindingsTest, PoolRunsRefuseScriptFunctionsSafely) {
  ASSERT_TRUE(Run("AsyncTaskUtil.RunAsync(function() touched = true end)"));
  // The wait is bounded at about two seconds, so a pool thread that never finishes fails the check
  // below instead of hanging the test run.
  for (int i = 0; i < 2000 && qv::AsyncTaskUtil::numThreads.load() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Frames(1);  // releases the function's reference on the main thread
  EXPECT_EQ(qv::AsyncTaskUtil::numThreads.load(), 0);
  EXPECT_EQ(Eval("touched"), "nil");  // Lua never runs off the main thread
  EXPECT_TRUE(log_.Contains("Can't call lua function in bg thread"));
}

}  // namespace
}  // namespace servicestest

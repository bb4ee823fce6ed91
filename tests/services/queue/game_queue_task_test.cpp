/*
 * Checks a queue that runs tasks one after another, each a list of steps. A step's result sets the
 * pace: 0 waits a frame, a positive value waits that many game seconds, a negative one ends the
 * task. ExecTask starts a task at once on an idle, active queue and otherwise links it behind
 * those waiting; a chain counts as one run when its last task ends, and the cap limits such runs.
 * Steps write name@frame to trace, so expected traces show both order and timing, at four frames a
 * second.
 */
#include "services/queue/game_queue_task.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using qv::GameQueueTask;
using TaskStep = GameQueueTask::TaskStep;
using Trace = std::vector<std::string>;

// Waits in these tests end between frames, so that rounding of the frame times cannot move them.
constexpr double kFrame = 0.25;

class GameQueueTaskTest : public qvtest::EngineTest {
 protected:
  GameQueueTaskTest() : queue(NewQueue("queue")) {}

  GameQueueTask* NewQueue(const std::string& name) { return GameObject::Create(name)->AddComponent<GameQueueTask>(); }
  void Run(int frames) { Frames(frames, kFrame); }

  // A step that records "name@frame" and returns `result`.
  TaskStep Step(std::string name, float result = -1) {
    return [this, name = std::move(name), result] {
      Mark(name);
      return result;
    };
  }
  // A step that records itself, then runs `also` and returns `result`.
  TaskStep StepThen(std::string name, float result, std::function<void()> also) {
    return [this, name = std::move(name), result, also = std::move(also)] {
      Mark(name);
      also();
      return result;
    };
  }
  void Mark(const std::string& name) { trace.push_back(name + "@" + std::to_string(engine().frameCount())); }

  // Chains of tasks that have ended so far, read through the cap.
  int QueueRuns(GameQueueTask* q) {
    const int cap = q->maxQueueExecTimes();
    int runs = 0;
    // Raises the cap until the queue is below it: after two chains, caps 1 and 2 count as reached
    // and 3 does not, giving 2. It starts at 1 because 0 means no limit and would end the loop at
    // once. The real cap is put back afterwards.
    for (q->set_maxQueueExecTimes(1); q->isQueueExecOverTimes(); q->set_maxQueueExecTimes(runs + 1)) ++runs;
    q->set_maxQueueExecTimes(cap);
    return runs;
  }

  GameQueueTask* queue;
  Trace trace;
};

TEST_F(GameQueueTaskTest, StepResultsPaceTheTask) {
  struct Case {
    const char* name;
    float result;
    double timeScale;
    int framesUntilNextStep;  // -1: never
  };
  const Case cases[] = {
      {"zero waits one frame", 0, 1, 1},
      {"a positive result waits game seconds", 0.4f, 1, 2},
      {"at half speed the wait is twice as long", 0.4f, 0.5, 4},
      {"a time scale of 0 holds the task", 0.4f, 0, -1},
      {"a result that is no number waits one frame", std::numeric_limits<float>::quiet_NaN(), 1, 1},
      {"a negative result ends the task", -1, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine().set_timeScale(c.timeScale);
    GameQueueTask* q = NewQueue(c.name);
    int nextRan = 0;
    // The second step returns -1 on its first run and so ends the task. A wait of 0.4 s is over
    // after two frames of 0.25 s; at half speed a frame adds only 0.125 s, so it takes four.
    ASSERT_TRUE(q->ExecTask({Step("first", c.result), [&] { return static_cast<float>(++nextRan) * -1; }}, 0));
    EXPECT_EQ(trace.size(), 1u) << "the first step runs inside ExecTask";
    int frames = 0;
    while (nextRan == 0 && frames < 12) {
      Run(1);
      ++frames;
    }
    EXPECT_EQ(nextRan == 0 ? -1 : frames, c.framesUntilNextStep);
    EXPECT_EQ(q->IsRunning(), c.framesUntilNextStep < 0 && c.result >= 0);
    // A task held by the time scale of 0 would otherwise go on in the next case, which sets the
    // scale back to 1.
    engine().DestroyImmediate(q->gameObject());
    trace.clear();
  }
}

TEST_F(GameQueueTaskTest, AMixedTaskAndTheTaskBehindItStartingInTheSameFrame) {
  queue->ExecTask({Step("a1", 0), Step("a2", 0.4f), Step("a3", -1)}, 0);
  queue->ExecTask(Step("b"), 0);
  Run(4);
  // a2's wait of 0.4 s is over in frame 3; a3 then ends the task and b starts in that same frame.
  // The two tasks form one chain and count as one run.
  EXPECT_EQ(trace, (Trace{"a1@0", "a2@1", "a3@3", "b@3"}));
  EXPECT_FALSE(queue->IsRunning());
  EXPECT_EQ(QueueRuns(queue), 1);
}

TEST_F(GameQueueTaskTest, ATaskThatEndsAtOnceEndsTheChainInsideExecTask) {
  const std::vector<std::vector<TaskStep>> tasks = {{}, {Step("ends", -1), Step("never")}};
  for (size_t i = 0; i < tasks.size(); ++i) {
    SCOPED_TRACE(i);
    GameQueueTask* q = NewQueue("q" + std::to_string(i));
    EXPECT_TRUE(q->ExecTask(tasks[i], 0));
    EXPECT_FALSE(q->IsRunning());
    EXPECT_EQ(QueueRuns(q), 1);
    trace.clear();
    q->ExecTask(Step("next"), 0);
    EXPECT_EQ(trace, (Trace{"next@0"}));
  }
}

TEST_F(GameQueueTaskTest, AStepQueueingOnItsOwnQueueLinksTheTaskBehindItself) {
  // a1 is still running when it queues b, so b waits for a2 as well instead of starting inside a1.
  queue->ExecTask(StepThen("a1", 0, [&] { queue->ExecTask(Step("b"), 0); }), Step("a2"), 0);
  EXPECT_EQ(trace, (Trace{"a1@0"}));
  Run(2);
  EXPECT_EQ(trace, (Trace{"a1@0", "a2@1", "b@1"}));
}

TEST_F(GameQueueTaskTest, AStepHoldsItsTaskUntilPulseWhateverItReturned) {
  // A result of -1 would end the task, but the hold set inside the step takes precedence, and
  // after the release the task goes on to its next step.
  queue->ExecTask(StepThen("held", -1, [&] { queue->Wait(); }), Step("after"), 0);
  Run(3);
  EXPECT_EQ(trace, (Trace{"held@0"}));
  EXPECT_TRUE(queue->IsRunning());
  queue->Pulse();
  EXPECT_EQ(trace.size(), 1u) << "the next step waits for the routine's next resumption";
  Run(1);
  EXPECT_EQ(trace, (Trace{"held@0", "after@4"}));
}

TEST_F(GameQueueTaskTest, AHoldSetBetweenStepsIsClearedByTheNextStep) {
  queue->ExecTask(Step("a", 0.9f), Step("b", 0), Step("c", -1), 0);
  Run(1);
  queue->Wait();
  Run(5);
  // The 0.9 s are over in frame 4. The Wait at frame 1 neither delays b nor lasts beyond it, or c
  // would not run.
  EXPECT_EQ(trace, (Trace{"a@0", "b@4", "c@5"}));
}

TEST_F(GameQueueTaskTest, CancelFromAStepEndsOnlyTheRunningTask) {
  queue->ExecTask(StepThen("a1", 0, [&] { queue->Cancel(); }), Step("a2"), 0);
  queue->ExecTask(Step("b1", 0), Step("b2", -1), 0);
  queue->ExecTask(Step("c"), 0);
  Run(3);
  // a1 returned 0, yet b1 starts in frame 0: a cancelled task ends without waiting for the next
  // frame. The cancel is used up by the first task, so the other two run whole.
  EXPECT_EQ(trace, (Trace{"a1@0", "b1@0", "b2@1", "c@1"}));
}

TEST_F(GameQueueTaskTest, CancelAllWithACallbackEndsTheChainAfterTheRunningWait) {
  queue->set_maxQueueExecTimes(0);
  queue->ExecTask(Step("a", 1.9f), Step("a2"), 0);
  queue->ExecTask(Step("b"), 0);
  queue->ExecTask(Step("c"), 0);
  Run(1);
  int done = 0;
  queue->CancelAll([&] { ++done; });
  // A wait of 1.9 s needs eight frames. This brings the count to 7, one short; the next frame ends
  // the wait, and a2, b and c are dropped.
  Run(6);
  EXPECT_EQ(done, 0) << "the cancel is noticed when the two-second wait is over";
  Run(1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(trace, (Trace{"a@0"}));
  EXPECT_FALSE(queue->IsRunning());
  EXPECT_EQ(QueueRuns(queue), 1);
  Run(3);
  EXPECT_EQ(done, 1);

  queue->ExecTask(Step("d1", 0), Step("d2"), 0);
  Run(1);
  EXPECT_EQ(trace, (Trace{"a@0", "d1@11", "d2@12"})) << "the flags were cleared with the chain";

  queue->CancelAll([&] { ++done; });
  EXPECT_EQ(done, 2) << "on an idle queue the callback runs at once";
  // a, b and c were one chain and d another; the CancelAll on the idle queue adds none.
  EXPECT_EQ(QueueRuns(queue), 2);
}

TEST_F(GameQueueTaskTest, ACancelOnAnIdleQueueEndsTheNextTaskBeforeItsFirstStep) {
  struct Case {
    const char* name;
    void (*cancel)(GameQueueTask&);
  };
  const Case cases[] = {
      {"Cancel", [](GameQueueTask& q) { q.Cancel(); }},
      {"CancelAll", [](GameQueueTask& q) { q.CancelAll(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameQueueTask* q = NewQueue(c.name);
    c.cancel(*q);
    // The cancel stays set for the next task, which is accepted, ended without a step and still
    // counted as a run; the one after it runs normally.
    EXPECT_TRUE(q->ExecTask(Step("dropped"), 0));
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(q->IsRunning());
    EXPECT_EQ(QueueRuns(q), 1);
    q->ExecTask(Step("runs"), 0);
    EXPECT_EQ(trace.size(), 1u);
    trace.clear();
  }
}

TEST_F(GameQueueTaskTest, TheCapOnQueueRunsRefusesTasksUntilClear) {
  struct Case {
    int cap;
    int accepted;
  };
  for (const Case c : {Case{2, 2}, Case{-1, 0}, Case{0, 5}}) {
    SCOPED_TRACE(c.cap);
    GameQueueTask* q = NewQueue("capped");
    q->set_maxQueueExecTimes(c.cap);
    int accepted = 0;
    // Each task ends inside ExecTask and so is a chain of its own. A cap of 2 refuses the third,
    // -1 refuses even the first and 0 refuses none.
    for (int i = 0; i < 5; ++i) accepted += q->ExecTask(Step("t"), 0) ? 1 : 0;
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(q->isQueueExecOverTimes(), c.accepted < 5);
    q->Clear();
    // Clear resets the count of runs, which does not help under a cap of -1.
    EXPECT_EQ(q->ExecTask(Step("t"), 0), c.cap >= 0);
  }
}

TEST_F(GameQueueTaskTest, ABindIdDropsQueuedTasksWithTheSameIdButNeverTheRunningOne) {
  queue->ExecTask(Step("a1", 0), Step("a2"), 5);
  queue->ExecTask(Step("b"), 5);
  queue->ExecTask(Step("c"), 7);
  queue->ExecTask(Step("d"), 5);
  queue->ExecTask(Step("e"), 5);
  Run(3);
  // d drops b and e drops d, as they share id 5; the first task has that id too but is already
  // running, and c has another.
  EXPECT_EQ(trace, (Trace{"a1@0", "a2@1", "c@1", "e@1"}));

  trace.clear();
  queue->ExecTask(Step("f1", 0), Step("f2"), 0);
  queue->ExecTask(Step("g"), 0);
  queue->ExecTask(Step("h"), 0);
  Run(2);
  EXPECT_EQ(trace.size(), 4u) << "bind id 0 drops nothing";
}

TEST_F(GameQueueTaskTest, AfterTheLastTaskIsDroppedByBindIdANewTaskStartsOnce) {
  queue->ExecTask(Step("a1", 0), Step("a2"), 1);
  queue->ExecTask(Step("b"), 5);
  // This drops b, the last link, so c must be linked behind the running task, and d behind c, for
  // both to run exactly once.
  queue->ExecTask(Step("c"), 5);
  queue->ExecTask(Step("d"), 0);
  Run(3);
  EXPECT_EQ(trace, (Trace{"a1@0", "a2@1", "c@1", "d@1"}));
}

TEST_F(GameQueueTaskTest, TasksQueuedWhileInactiveAreParkedAndRunOnReactivation) {
  GameObject* go = queue->gameObject();
  queue->ExecTask({Step("a1", 0), Step("a2", 0), Step("a3", 0), Step("a4", -1)}, 0);
  Run(1);
  go->SetActive(false);
  EXPECT_TRUE(queue->ExecTask(Step("b1", 0), Step("b2"), 0));
  EXPECT_TRUE(queue->ExecTask(Step("c"), 0));
  Run(3);
  EXPECT_EQ(trace, (Trace{"a1@0", "a2@1"}));
  go->SetActive(true);
  EXPECT_EQ(trace.back(), "a3@4") << "the interrupted wait is over at once";
  Run(3);
  EXPECT_EQ(trace, (Trace{"a1@0", "a2@1", "a3@4", "a4@5", "b1@5", "b2@6", "c@6"}));
}

TEST_F(GameQueueTaskTest, ParkedTasksRunWhenTheResumedTaskEndsTheChainAtOnce) {
  GameObject* go = queue->gameObject();
  queue->ExecTask(Step("a1", 0), Step("a2"), 0);
  go->SetActive(false);
  queue->ExecTask(Step("b1", 0), Step("b2"), 0);
  queue->ExecTask(Step("c"), 0);
  go->SetActive(true);
  EXPECT_EQ(trace, (Trace{"a1@0", "a2@0", "b1@0"}));
  Run(2);
  EXPECT_EQ(trace, (Trace{"a1@0", "a2@0", "b1@0", "b2@1", "c@1"}));
  // Reactivation runs a2, which ends the first chain; the parked b and c then form a second one.
  EXPECT_EQ(QueueRuns(queue), 2);
}

TEST_F(GameQueueTaskTest, ReenablingNeverRunsTheTaskTwiceInAFrame) {
  struct Case {
    const char* name;
    void (*toggle)(GameQueueTask&);
    int stepsRunByToggle;
  };
  const Case cases[] = {
      {"object reactivated",
       [](GameQueueTask& q) {
         q.gameObject()->SetActive(false);
         q.gameObject()->SetActive(true);
       },
       1},
      {"component re-enabled",
       [](GameQueueTask& q) {
         q.set_enabled(false);
         q.set_enabled(true);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameQueueTask* q = NewQueue(c.name);
    int steps = 0;
    q->ExecTask(std::vector<TaskStep>(100, [&] { return ++steps, 0.f; }), 0);
    Run(2);
    ASSERT_EQ(steps, 3);
    c.toggle(*q);
    EXPECT_EQ(steps, 3 + c.stepsRunByToggle);
    Run(3);
    // If toggling left the old routine running beside a new one, this would be six steps in three
    // frames.
    EXPECT_EQ(steps, 6 + c.stepsRunByToggle) << "one step per frame";
    // The remaining steps refer to this round's counter, so the task must go before the counter
    // does.
    engine().DestroyImmediate(q->gameObject());
  }
}

TEST_F(GameQueueTaskTest, ClearStopsTheRunningTaskSoTwoTasksNeverRunTogether) {
  struct Case {
    const char* name;
    bool fromInsideAStep;
  };
  for (const Case c : {Case{"from outside", false}, Case{"from inside a step", true}}) {
    SCOPED_TRACE(c.name);
    trace.clear();
    GameQueueTask* q = NewQueue(c.name);
    auto clearAndRequeue = [this, q] {
      q->Clear();
      q->ExecTask(Step("c1", 0), Step("c2"), 0);
    };
    // The frame count runs on across the cases, so the expected frames are relative to this one.
    const int start = engine().frameCount();
    // When a2 itself clears the queue, its task is still in the middle of a step; after a2 returns
    // 0, a3 must not follow.
    q->ExecTask({Step("a1", 0), c.fromInsideAStep ? StepThen("a2", 0, clearAndRequeue) : Step("a2", 0), Step("a3")}, 0);
    q->ExecTask(Step("b"), 0);
    Run(1);
    if (!c.fromInsideAStep) clearAndRequeue();
    Run(4);
    auto at = [start](const char* name, int frame) { return name + ("@" + std::to_string(start + frame)); };
    EXPECT_EQ(trace, (Trace{at("a1", 0), at("a2", 1), at("c1", 1), at("c2", 2)}));
    EXPECT_FALSE(q->IsRunning());
  }
}

TEST_F(GameQueueTaskTest, AFailingStepIsLoggedAndEndsItsTaskAndTheQueueGoesOn) {
  struct Case {
    const char* name;
    TaskStep step;
    const char* logged;
  };
  const Case cases[] = {
      {"throwing step", [&]() -> float { throw std::runtime_error("step blew up"); }, "step blew up"},
      {"missing step", nullptr, "a task step is missing"},
      {"step that holds, then throws",
       [&]() -> float {
         queue->Wait();
         throw std::runtime_error("held and failed");
       },
       "held and failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trace.clear();
    // a1's wait makes the failing step run in a later frame, with b already queued behind it. The
    // hold in the third case must fall with the failure, or b would never start.
    queue->ExecTask({Step("a1", 0), c.step, Step("a3")}, 0);
    queue->ExecTask(Step("b"), 0);
    Run(2);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[1].substr(0, 2), "b@");
    EXPECT_FALSE(queue->IsRunning());
    EXPECT_TRUE(log_.Contains(c.logged));
  }
}

TEST_F(GameQueueTaskTest, AStepThatDestroysItsObjectEndsTheQueueQuietly) {
  GameObject* go = queue->gameObject();
  queue->ExecTask(StepThen("a", -1, [&] { engine().DestroyImmediate(go); }), 0);
  queue->ExecTask(Step("b"), 0);
  Run(2);
  EXPECT_EQ(trace, (Trace{"a@0"}));
  trace.clear();
  GameQueueTask* q = NewQueue("second");
  // x waits a frame, so z destroys the object during a frame; above, the step did so inside
  // ExecTask.
  q->ExecTask(Step("x", 0), Step("y"), 0);
  q->ExecTask(StepThen("z", -1, [&] { engine().DestroyImmediate(q->gameObject()); }), Step("never"), 0);
  q->ExecTask(Step("never"), 0);
  Run(3);
  EXPECT_EQ(trace, (Trace{"x@2", "y@3", "z@3"}));
}

TEST_F(GameQueueTaskTest, LongChainsNeitherStartNorFreeTheirTasksRecursively) {
  constexpr int kTasks = 20000;  // deep enough to overflow the stack if either recursed
  struct Case {
    const char* name;
    void (*end)(GameQueueTask&);
    int expectedRuns;
  };
  const Case cases[] = {
      {"tasks ending at once chain in one frame", [](GameQueueTask&) {}, kTasks},
      {"Clear drops the chain", [](GameQueueTask& q) { q.Clear(); }, 0},
      {"CancelAll drops the chain", [](GameQueueTask& q) { q.CancelAll(); }, 0},
      {"destruction drops the chain", [](GameQueueTask& q) { engine::DestroyImmediate(q.gameObject()); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ref tests false once the object is destroyed, which the check after the run relies on.
    engine::Ref<GameQueueTask> q = NewQueue(c.name);
    int ran = 0;
    // a1 keeps the queue busy for a frame, so all 20000 tasks link up behind it instead of each
    // running at once.
    q->ExecTask(Step("a1", 0), Step("a2"), 0);
    for (int i = 0; i < kTasks; ++i) q->ExecTask([&] { return ++ran, -1.f; }, 0);
    c.end(*q);
    Run(1);
    EXPECT_EQ(ran, c.expectedRuns);
    if (q) {
      EXPECT_FALSE(q->IsRunning());
      engine().DestroyImmediate(q->gameObject());
    }
  }
}

}  // namespace

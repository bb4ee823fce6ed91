/*
 * Checks the GOUtils helpers that run step queues and named timers on a game object. The calls
 * that start work add the GameQueueTask or UTimer component when it is absent, while those that
 * clear or stop leave an object without one as it is. Steps and timer actions append their names
 * to a shared trace, so comparing it checks order and number of runs together. Time passes only
 * through Frames, whose optional second argument is the length of each frame.
 */
#include "ui/widgets/go_utils.h"

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "services/timer/u_timer.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using qv::GameQueueTask;
using qv::GOUtils;
using qv::UTimer;

class GOUtilsTest : public qvtest::EngineTest {
 protected:
  // The result is handed back to the queue and steers what follows: after 0, the next step runs
  // one frame later.
  GameQueueTask::TaskStep Step(std::string name, float result) {
    return [this, name, result] {
      trace.push_back(name);
      return result;
    };
  }
  qv::Action Marker(std::string name) {
    return [this, name] { trace.push_back(name); };
  }
  GameObject* go = GameObject::Create("target");
  std::vector<std::string> trace;
};

TEST_F(GOUtilsTest, ANullObjectDoesNothing) {
  EXPECT_FALSE(GOUtils::ExecQueueTask(nullptr, Step("a", -1), nullptr, nullptr, nullptr, 0));
  GOUtils::ClearQueueTask(nullptr);
  GOUtils::TimerRunTask(nullptr, "t", 0, 0, 0, Marker("t"), nullptr, nullptr);
  GOUtils::TimerStopTask(nullptr, "t");
  Frames(3);
  EXPECT_TRUE(trace.empty());
}

TEST_F(GOUtilsTest, ExecQueueTaskAddsTheQueueAndLeavesOutMissingSteps) {
  // Step a runs inside the call and b on the next frame, so the missing steps cost no frame of
  // their own.
  EXPECT_TRUE(GOUtils::ExecQueueTask(go, nullptr, Step("a", 0), nullptr, Step("b", -1), 0));
  ASSERT_NE(go->GetComponent<GameQueueTask>(), nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
  Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));

  go->GetComponent<GameQueueTask>()->set_maxQueueExecTimes(-1);
  EXPECT_FALSE(GOUtils::ExecQueueTask(go, Step("refused", -1), nullptr, nullptr, nullptr, 0));
}

TEST_F(GOUtilsTest, ClearQueueTaskClearsOnlyAnExistingQueue) {
  GOUtils::ClearQueueTask(go);
  EXPECT_EQ(go->GetComponent<GameQueueTask>(), nullptr);
  GOUtils::ExecQueueTask(go, Step("a", 0), Step("never", -1), nullptr, nullptr, 0);
  // Step a has already run by now, so clearing can only drop the step still waiting.
  GOUtils::ClearQueueTask(go);
  EXPECT_FALSE(go->GetComponent<GameQueueTask>()->IsRunning());
  Frames(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
}

TEST_F(GOUtilsTest, TimerRunTaskWithoutRepeatsRunsItsActionOnceAfterTheDelay) {
  GOUtils::TimerRunTask(go, "t", 0.5f, 0, 0, Marker("task"), Marker("repeat"), Marker("done"));
  ASSERT_NE(go->GetComponent<UTimer>(), nullptr);
  Frames(1, 0.4);
  EXPECT_TRUE(trace.empty());
  // The first frame reached 0.4, short of the 0.5 delay; the next reaches 0.8 and fires. The two
  // further frames would reveal a second run.
  Frames(3, 0.4);
  EXPECT_EQ(trace, (std::vector<std::string>{"task", "repeat", "done"}));
}

TEST_F(GOUtilsTest, TimerStopTaskStopsOneTaskOrEveryTaskForAnEmptyName) {
  GOUtils::TimerStopTask(go, "t");
  EXPECT_EQ(go->GetComponent<UTimer>(), nullptr) << "no timer is added";
  for (const char* name : {"a", "b", "c"}) GOUtils::TimerRunTask(go, name, 0.5f, 0, 0, Marker(name), nullptr, nullptr);
  GOUtils::TimerStopTask(go, "b");
  Frames(2, 0.4);
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "c"}));

  trace.clear();
  for (const char* name : {"a", "b"}) GOUtils::TimerRunTask(go, name, 0.5f, 0, 0, Marker(name), nullptr, nullptr);
  GOUtils::TimerStopTask(go, "");
  Frames(3, 0.4);
  EXPECT_TRUE(trace.empty());
}

}  // namespace

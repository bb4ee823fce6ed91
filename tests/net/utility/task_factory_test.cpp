/*
 * Covers closures handed to the main thread, which wait as immediate or delayed actions until a
 * frame drains them, and closures run on background threads under a limit. The fixture creates the
 * factory before each test; the tests then queue closures, step frames and compare the order
 * recorded in ran. The two tests outside the fixture step no frames: one queues without an engine,
 * the other fills the background slots.
 */
#include "net/task_factory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "support/engine_test.h"

namespace {

using qv::Assets::Network::Utility::TaskFactory;

class TaskFactoryTest : public qvtest::EngineTest {
 protected:
  TaskFactoryTest() { TaskFactory::Initialize(); }
  std::vector<std::string> ran;
};

TEST_F(TaskFactoryTest, InitializeMakesOneObjectKeptAcrossLoads) {
  TaskFactory::Initialize();
  EXPECT_EQ(TaskFactory::CreateInstance(), TaskFactory::Instance());
  EXPECT_EQ(engine().FindObjectsOfType<TaskFactory>(true).size(), 1u);
  EXPECT_EQ(TaskFactory::Instance()->gameObject()->name(), "TaskFactory");
  bool threw = false;
  // The exception is caught inside the thread because one that escapes a thread function ends the
  // process. The join makes the plain bool readable afterwards.
  std::thread([&] {
    try {
      TaskFactory::Initialize();
    } catch (const std::logic_error&) {
      threw = true;
    }
  }).join();
  EXPECT_TRUE(threw) << "only the main thread may initialise";
}

TEST_F(TaskFactoryTest, ImmediateActionsFromAnyThreadRunAtTheNextDrainBeforeDelayedOnes) {
  // A delay of -1 is already due but still goes to the delayed pass, so this action runs second
  // although it was queued first.
  TaskFactory::QueueOnMainThread([&] { ran.push_back("delayed"); }, -1);
  std::thread::id where;
  std::thread([&] {
    TaskFactory::QueueOnMainThread([&] {
      ran.push_back("immediate");
      where = std::this_thread::get_id();
    });
  }).join();
  EXPECT_TRUE(ran.empty());
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"immediate", "delayed"}));
  EXPECT_EQ(where, std::this_thread::get_id());
}

TEST_F(TaskFactoryTest, DueDelayedActionsRunNewestFirst) {
  TaskFactory::QueueOnMainThread([&] { ran.push_back("A"); }, 2);
  TaskFactory::QueueOnMainThread([&] { ran.push_back("B"); }, 2);
  TaskFactory::QueueOnMainThread([&] { ran.push_back("late"); }, 30);
  // One frame moves the clock by 2 seconds, which makes A and B due together and leaves the 30
  // second action waiting.
  Frames(1, 2.0);
  EXPECT_EQ(ran, (std::vector<std::string>{"B", "A"}));
}

TEST_F(TaskFactoryTest, DelaysCountInWholeSecondsOfTheWallClock) {
  // The manual clock starts on a whole second.
  Frames(1, 0.95);
  // At 0.95 the clock still counts as second 0, so the action is due at second 1 and runs at 1.05,
  // a tenth of a second later.
  TaskFactory::QueueOnMainThread([&] { ran.push_back("just before"); }, 1);
  Frames(1, 0.1);
  EXPECT_EQ(ran, (std::vector<std::string>{"just before"})) << "due at the next whole second";
  Frames(1, 0.0);
  // Now the clock reads 1.05, so the due second is 2: nothing runs at 1.95, and the action runs at
  // 2.05.
  TaskFactory::QueueOnMainThread([&] { ran.push_back("just after"); }, 1);
  Frames(1, 0.9);
  EXPECT_EQ(ran.size(), 1u);
  Frames(1, 0.1);
  EXPECT_EQ(ran.back(), "just after");
}

TEST_F(TaskFactoryTest, AFailingActionIsLoggedAndTheBatchGoesOn) {
  TaskFactory::QueueOnMainThread([&] { ran.push_back("1"); });
  TaskFactory::QueueOnMainThread([] { throw std::runtime_error("immediate failed"); });
  TaskFactory::QueueOnMainThread([&] { ran.push_back("2"); });
  TaskFactory::QueueOnMainThread([&] { ran.push_back("d1"); }, -1);
  TaskFactory::QueueOnMainThread([] { throw std::runtime_error("delayed failed"); }, -1);
  TaskFactory::QueueOnMainThread([&] { ran.push_back("d2"); }, -1);
  Frames(1);
  // Immediate actions keep their queue order while delayed ones run in reverse, and the failing
  // action in the middle of either batch stops neither.
  EXPECT_EQ(ran, (std::vector<std::string>{"1", "2", "d2", "d1"}));
  EXPECT_TRUE(log_.Contains("[ERR]TaskFactory action failed: immediate failed"));
  EXPECT_TRUE(log_.Contains("[ERR]TaskFactory action failed: delayed failed"));
}

TEST_F(TaskFactoryTest, ActionsQueuedByActions) {
  TaskFactory::QueueOnMainThread([&] {
    ran.push_back("first");
    // The immediate batch is already being run, so this one waits for the next drain; the delayed
    // pass comes later in the same frame and picks up the -1 action.
    TaskFactory::QueueOnMainThread([&] { ran.push_back("next frame"); });
    TaskFactory::QueueOnMainThread([&] { ran.push_back("same frame, delayed pass"); }, -1);
  });
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "same frame, delayed pass"}));
  Frames(1);
  EXPECT_EQ(ran.back(), "next frame");
}

TEST_F(TaskFactoryTest, WithoutALiveFactoryActionsAreDropped) {
  TaskFactory::QueueOnMainThread([&] { ran.push_back("queued before"); });
  // Disabling the factory gives up its queue as well as the instance, so the action queued before
  // must not reappear in the factory made below.
  TaskFactory::Instance()->set_enabled(false);
  EXPECT_EQ(TaskFactory::Instance(), nullptr);
  TaskFactory::QueueOnMainThread([&] { ran.push_back("dropped"); });
  TaskFactory::Initialize();
  ASSERT_NE(TaskFactory::Instance(), nullptr);
  TaskFactory::QueueOnMainThread([&] { ran.push_back("new factory"); });
  Frames(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"new factory"}));
}

TEST(TaskFactoryWithoutEngine, QueueingReturnsAtOnce) {
  bool ran = false;
  TaskFactory::QueueOnMainThread([&] { ran = true; });
  TaskFactory::QueueOnMainThread([&] { ran = true; }, 3);
  EXPECT_FALSE(ran);
}

TEST(TaskFactoryRunAsync, TheNinthWaitsForASlot) {
  std::mutex mutex;
  std::condition_variable changed;
  bool release = false;
  int running = 0;
  for (int i = 0; i < TaskFactory::MaxThreads; ++i)
    TaskFactory::RunAsync([&] {
      std::unique_lock lock(mutex);
      ++running;
      changed.notify_all();
      // Holds the worker in its slot until release is set; the wait gives up the mutex, so the
      // other workers can count themselves in.
      changed.wait(lock, [&] { return release; });
    });
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(5), [&] { return running == TaskFactory::MaxThreads; }));
  }
  std::atomic<bool> ninthQueued{false};
  std::thread caller([&] {
    TaskFactory::RunAsync([] { throw std::runtime_error("dropped"); });
    ninthQueued = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // No slot can come free before release is set, so the short sleep cannot make this check fail by
  // bad timing.
  EXPECT_FALSE(ninthQueued) << "blocked while eight run";
  {
    std::lock_guard lock(mutex);
    // Set under the mutex so that no worker can test the flag, miss the notification and then
    // sleep on.
    release = true;
  }
  changed.notify_all();
  caller.join();
  EXPECT_TRUE(ninthQueued);
  // Polls for about a second at least. The workers refer to locals of this test, so they have to
  // finish before it returns.
  for (int i = 0; i < 500 && TaskFactory::numThreads > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(TaskFactory::numThreads, 0) << "a throwing item still frees its slot";
}

}  // namespace

/*
 * Checks when a posted call runs, which depends on the posting thread and on whether the
 * dispatcher has seen its first update. That update records the main thread's id. From then on
 * posts from the main thread run inside Post itself, while posts from other threads wait in the
 * queue for the next frame's drain.
 */
#include "services/dispatch/game_main_thread.h"

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/thread.h"
#include "support/engine_test.h"

namespace {

using qv::GameMainThread;

using GameMainThreadTest = qvtest::EngineTest;

TEST_F(GameMainThreadTest, MainThreadPostsQueueUntilTheFirstUpdateThenRunAtOnce) {
  std::vector<int> ran;
  GameMainThread::Post([&] { ran.push_back(1); });
  EXPECT_TRUE(ran.empty()) << "the main thread is not known before the first update";
  EXPECT_EQ(GameMainThread::INSTANCE()->mainThreadId(), 0);
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1}));
  EXPECT_EQ(GameMainThread::INSTANCE()->mainThreadId(), engine::CurrentThreadId());
  GameMainThread::Post([&] { ran.push_back(2); });
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  // This overload hands a state value to the call as std::any, and the cast must name the exact
  // stored type, here int, or it throws.
  GameMainThread::INSTANCE()->Post([&](const std::any& s) { ran.push_back(std::any_cast<int>(s)); }, 7);
  EXPECT_EQ(ran.back(), 7);
}

TEST_F(GameMainThreadTest, OtherThreadsPostsRunInTheNextDrainAlsoWhenPostedDuringIt) {
  GameMainThread::INSTANCE();
  Frames(1);
  std::vector<int> ran;
  std::thread([&] {
    GameMainThread::Post([&] {
      ran.push_back(1);
      // Joining inside the running call guarantees that the second post arrives in the middle of
      // the drain. If the drain held the queue's lock while running calls, this join would
      // deadlock.
      std::thread([&] { GameMainThread::Post([&] { ran.push_back(2); }); }).join();
    });
  }).join();
  EXPECT_TRUE(ran.empty());
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(GameMainThreadTest, AThrowingCallDoesNotDropTheRest) {
  GameMainThread::INSTANCE();
  std::vector<int> ran;
  std::thread([&] {
    GameMainThread::Post([&] { ran.push_back(1); });
    GameMainThread::Post([] { throw std::runtime_error("posted call failed"); });
    GameMainThread::Post([&] { ran.push_back(3); });
  }).join();
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  EXPECT_TRUE(log_.Contains("posted call failed"));
}

TEST_F(GameMainThreadTest, ManyThreadsPostingWhileTheInstanceIsDestroyed) {
  GameMainThread::INSTANCE();
  Frames(1);
  std::atomic<int> ran{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < 8; ++t)
    posters.emplace_back([&] {
      for (int i = 0; i < 200; ++i) GameMainThread::Post([&] { ++ran; });
    });
  Frames(1);
  GameMainThread::Destroy();
  for (auto& p : posters) p.join();
  Frames(1);
  // How many of the 8 x 200 = 1600 calls run before the instance goes depends on timing, so only
  // the upper bound is fixed.
  EXPECT_LE(ran.load(), 1600);
}

}  // namespace

/*
 * Drives a main-thread queue and a bounded worker runner. Queued calls wait for a drain, which
 * comes at most every five seconds of game time, so the timing cases first spend one frame on the
 * initial drain to fix where the interval starts. Frames advance simulated time, so those cases
 * need no real waiting. The last case uses real threads and shared counters instead, because it
 * checks blocking and not timing.
 */
#include "services/dispatch/async_task_util.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "support/engine_test.h"

namespace {

using qv::AsyncTaskUtil;

class AsyncTaskUtilTest : public qvtest::EngineTest {
 protected:
  AsyncTaskUtilTest() { AsyncTaskUtil::Initialize(); }
  // Frames of 1 s of game time.
  void Seconds(int n) { Frames(n, 1.0); }
  std::vector<std::string> ran;
};

TEST_F(AsyncTaskUtilTest, DrainsAtMostEveryFiveSecondsOfGameTime) {
  Seconds(1);  // first drain
  AsyncTaskUtil::QueueOnMainThread([&] { ran.push_back("a"); });
  Seconds(4);
  // Four seconds after the first drain the call still waits; the fifth one-second frame completes
  // the interval and runs it.
  EXPECT_TRUE(ran.empty());
  Seconds(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
  // With a time scale of 0 game time stands still, so even 20 frames bring the next drain no
  // closer.
  engine().set_timeScale(0);
  AsyncTaskUtil::QueueOnMainThread([&] { ran.push_back("frozen"); });
  Seconds(20);
  EXPECT_EQ(ran.size(), 1u) << "nothing drains while the time scale is 0";
}

TEST_F(AsyncTaskUtilTest, DelayedCallsByKey) {
  Seconds(1);
  AsyncTaskUtil::QueueOnMainThread([&] { ran.push_back("first"); }, 2, "k");
  // Reusing the key "k" replaces the waiting call, so "first" never runs, while calls with an
  // empty key do not replace each other. After 5 s the 2 s delays are due, the negative delay
  // counts as due too, and the 30 s one stays queued.
  AsyncTaskUtil::QueueOnMainThread([&] { ran.push_back("second"); }, 2, "k");
  AsyncTaskUtil::QueueOnMainThread([&] { ran.push_back("anon1"); }, 2, "");
  AsyncTaskUtil::QueueOnMainThread([&] { ran.push_back("anon2"); }, 2, "");
  AsyncTaskUtil::QueueOnMainThread([&] { ran.push_back("negative"); }, -1, "n");
  AsyncTaskUtil::QueueOnMainThread([&] { ran.push_back("late"); }, 30, "l");
  Seconds(5);
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "anon1", "anon2", "negative"}));
}

TEST_F(AsyncTaskUtilTest, AFailingCallIsLoggedAndTheBatchGoesOn) {
  Seconds(1);
  AsyncTaskUtil::QueueOnMainThread([&] { ran.push_back("1"); });
  AsyncTaskUtil::QueueOnMainThread([] { throw std::runtime_error("queued call failed"); });
  AsyncTaskUtil::QueueOnMainThread([&] { ran.push_back("3"); });
  Seconds(5);
  EXPECT_EQ(ran, (std::vector<std::string>{"1", "3"}));
  EXPECT_TRUE(log_.Contains("queued call failed"));
}

TEST_F(AsyncTaskUtilTest, QueueingWithoutAnInstanceFails) {
  engine().DestroyImmediate(AsyncTaskUtil::Instance()->gameObject());
  EXPECT_EQ(AsyncTaskUtil::Instance(), nullptr);
  EXPECT_THROW(AsyncTaskUtil::QueueOnMainThread([] {}), std::logic_error);
  bool threw = false;
  // The exception is caught inside the thread because one that escaped it would end the process,
  // and the join makes the flag readable afterwards.
  std::thread([&] {
    try {
      AsyncTaskUtil::Initialize();
    } catch (const std::logic_error&) {
      threw = true;
    }
  }).join();
  EXPECT_TRUE(threw) << "only the main thread may initialise";
}

TEST_F(AsyncTaskUtilTest, RunAsyncHoldsAtMostEightInFlightAndCountsFailuresDown) {
  std::mutex m;
  std::condition_variable cv;
  bool release = false;
  std::atomic<int> peak{0}, running{0};
  for (int i = 0; i < 8; ++i)
    AsyncTaskUtil::RunAsync([&] {
      int now = ++running;
      int p = peak.load();
      // Raises peak to the highest count seen. A failed exchange reloads p, so the loop ends as
      // soon as another worker has stored a value at least as high.
      while (now > p && !peak.compare_exchange_weak(p, now)) {
      }
      std::unique_lock lock(m);
      cv.wait(lock, [&] { return release; });
      --running;
    });
  std::atomic<bool> ninthQueued{false};
  // The ninth call blocks its caller, so it gets its own thread; made here, it would keep the test
  // from ever reaching the release below.
  std::thread ninth([&] {
    AsyncTaskUtil::RunAsync([] { throw std::runtime_error("work item failed"); });
    ninthQueued = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(ninthQueued) << "the ninth call blocks while eight run";
  {
    std::lock_guard lock(m);
    release = true;
  }
  cv.notify_all();
  // The wait for numThreads to reach 0 includes the throwing item, so a failure that was not
  // counted down would hang here. It also keeps the locals captured by the workers alive until
  // they are done.
  ninth.join();
  while (AsyncTaskUtil::numThreads.load() != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_LE(peak.load(), 8);
  EXPECT_TRUE(log_.Contains("work item failed"));
}

}  // namespace

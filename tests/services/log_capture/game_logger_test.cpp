/*
 * Follows log entries from the engine's log call into the logger's bounded store and on to its
 * listeners. Capture starts once isOpen is set. Reading with GetLog has a side effect: its level
 * and text filter also become the filter for listeners. Delivery goes through the main-thread
 * dispatcher, so main-thread entries are heard at once and worker entries on the next frame.
 */
#include "services/log_capture/game_logger.h"

#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/thread.h"
#include "services/dispatch/game_main_thread.h"
#include "support/engine_test.h"

namespace {

using engine::LogType;
using qv::GameLogger;

class GameLoggerTest : public qvtest::EngineTest {
 protected:
  GameLoggerTest() {
    // Without this dispatcher and one frame, entries logged on the main thread would be queued,
    // and the listener tests expecting them at once would fail.
    qv::GameMainThread::INSTANCE();
    Frames(1);  // the dispatcher learns the main thread
    logger = GameLogger::INSTANCE();
  }
  GameLogger* logger;
};

TEST_F(GameLoggerTest, CapturesNothingUntilOpen) {
  engine::Debug::Log("before");
  logger->set_isOpen(true);
  engine::Debug::Log("after");
  // The filter keeps types up to the given one, so Exception lets everything through.
  auto all = logger->GetLog(LogType::Exception);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].Condition, "after");
  EXPECT_EQ(all[0].Time.size(), 12u) << "HH:mm:ss.fff";
  EXPECT_EQ(all[0].Time[2], ':');
  EXPECT_EQ(all[0].Time[8], '.');
}

TEST_F(GameLoggerTest, CapacityDropsTheOldest) {
  logger->set_isOpen(true);
  // 1001 entries against a capacity of 1000 push out m0, leaving m1 in front.
  for (int i = 0; i < 1001; ++i) engine::Debug::Log("m" + std::to_string(i));
  auto all = logger->GetLog(LogType::Exception);
  ASSERT_EQ(all.size(), 1000u);
  EXPECT_EQ(all.front().Condition, "m1");
  // Lowering the capacity trims the stored entries at once, from the oldest end, which leaves m991
  // to m1000.
  logger->set_Capacity(10);
  all = logger->GetLog(LogType::Exception);
  ASSERT_EQ(all.size(), 10u);
  EXPECT_EQ(all.front().Condition, "m991");
  EXPECT_EQ(all.back().Condition, "m1000");
}

TEST_F(GameLoggerTest, GetLogFiltersAndSetsTheListenerFilters) {
  logger->set_isOpen(true);
  engine::Debug::LogError("E");
  engine::Debug::LogWarning("W");
  engine::Debug::Log("L");
  engine::Debug::LogException("X");
  // Warning keeps errors and warnings and leaves out the plain log and the exception. The same
  // level now applies to the listeners set below.
  auto warned = logger->GetLog(LogType::Warning);
  ASSERT_EQ(warned.size(), 2u);
  EXPECT_EQ(warned[0].Condition, "E");
  EXPECT_EQ(warned[1].Condition, "W");

  std::vector<std::string> heard;
  GameLogger::SetLogListener([&](const GameLogger::Log& l) { heard.push_back(l.Condition); });
  GameLogger::SetLogMessageListener([&](int type, const std::string& c, const std::string&, const std::string&) {
    heard.push_back(std::to_string(type) + c);
  });
  engine::Debug::Log("info is above Warning");
  engine::Debug::LogError("err");
  EXPECT_EQ(heard, (std::vector<std::string>{"0err", "err"})) << "flat listener first, on the main thread at once";

  heard.clear();
  // Called for its side effect: the listener filter becomes any type with "keep" in the text, so
  // "drop me" is not heard.
  logger->GetLog(LogType::Exception, "keep");
  engine::Debug::Log("drop me");
  engine::Debug::Log("keep me");
  EXPECT_EQ(heard, (std::vector<std::string>{"3keep me", "keep me"}));
}

TEST_F(GameLoggerTest, WorkerThreadEntriesReachListenersOnTheMainThreadNextFrame) {
  logger->set_isOpen(true);
  int main = engine::CurrentThreadId();
  std::vector<int> threads;
  GameLogger::SetLogListener([&](const GameLogger::Log&) { threads.push_back(engine::CurrentThreadId()); });
  std::vector<std::thread> workers;
  for (int t = 0; t < 8; ++t)
    workers.emplace_back([] {
      for (int i = 0; i < 50; ++i) engine::Debug::Log("worker");
    });
  for (auto& w : workers) w.join();
  // Worker entries only queue their delivery, so the listener has not run yet, and the vector
  // needs no lock because the main thread alone fills it.
  EXPECT_TRUE(threads.empty());
  Frames(1);
  // 8 workers x 50 entries, delivered together in one frame.
  ASSERT_EQ(threads.size(), 400u);
  for (int id : threads) EXPECT_EQ(id, main);
  EXPECT_EQ(logger->GetLog(LogType::Exception, "worker").size(), 400u);
}

TEST_F(GameLoggerTest, NoListenerPostsNothingAndShowLogNeedsAPage) {
  logger->set_isOpen(true);
  engine::Debug::Log("quiet");
  logger->ShowLog(false);
  EXPECT_TRUE(logger->isOpen()) << "without a page nothing changes";
  engine::GameObject* page = engine::GameObject::Create("page");
  logger->logPage = page;
  // With a page set, hiding it also stops the capture.
  logger->ShowLog(false);
  EXPECT_FALSE(page->activeSelf());
  EXPECT_FALSE(logger->isOpen());
  GameLogger::Clear();
  EXPECT_TRUE(logger->GetLog(LogType::Exception).empty());
  GameLogger::Destroy();
  EXPECT_EQ(engine().FindObjectOfType<GameLogger>(true), nullptr);
  // Would reach a destroyed logger if Destroy left it attached to the engine's log.
  engine::Debug::Log("after destroy is safe");
}

}  // namespace

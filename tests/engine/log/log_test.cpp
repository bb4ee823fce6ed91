/*
 * Logs through the engine's debug calls and checks what a recorder and other subscribers receive,
 * including from several threads at once. A recorder collects lines from its construction on, so
 * each test creates it before logging.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using engine::LogType;

TEST(LogStream, LevelsCarryTheirNumbersAndAStackText) {
  engine::LogRecorder rec;
  engine::Debug::Log("info");
  engine::Debug::LogWarning("warn");
  engine::Debug::LogError("err");
  engine::Debug::LogException("exc");
  engine::Debug::LogFormat("{0} + {1} = {2}", {"1", "2", "3"});
  auto lines = rec.lines();
  ASSERT_EQ(lines.size(), 5u);
  // The numbers are pinned as plain integers, so reordering the enum fails here: 3 for info, 2 for
  // a warning, 0 for an error and 4 for an exception.
  EXPECT_EQ(static_cast<int>(lines[0].type), 3);
  EXPECT_EQ(static_cast<int>(lines[1].type), 2);
  EXPECT_EQ(static_cast<int>(lines[2].type), 0);
  EXPECT_EQ(static_cast<int>(lines[3].type), 4);
  EXPECT_EQ(lines[4].condition, "1 + 2 = 3");
  EXPECT_NE(lines[0].stackTrace.find("log_test.cpp"), std::string::npos);
}

TEST(LogStream, BadFormatIsAnErrorLineNotACrash) {
  engine::LogRecorder rec;
  // {1} has no argument to fill it. The result is one Error line in place of the formatted text.
  engine::Debug::LogFormat("{0} {1}", {"only one"});
  auto lines = rec.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].type, LogType::Error);
}

TEST(LogStream, EightThreadsLogWhileSubscribersComeAndGo) {
  engine::LogRecorder rec;
  std::atomic<bool> stop{false};
  // Keeps changing the subscriber list while the writers log, so delivery and subscription
  // overlap.
  std::thread churn([&] {
    while (!stop) {
      int id = engine::LogStream::Subscribe([](std::string_view, std::string_view, LogType) {});
      engine::LogStream::Unsubscribe(id);
    }
  });
  std::vector<std::thread> writers;
  for (int t = 0; t < 8; ++t)
    writers.emplace_back([t] {
      const std::string line = "t" + std::to_string(t);
      for (int i = 0; i < 500; ++i) engine::Debug::Log(line);
    });
  for (auto& w : writers) w.join();
  // Set only after the writers are joined, so the churn lasts as long as they do.
  stop = true;
  churn.join();
  // 8 threads with 500 lines each must give 4000, with none lost or doubled.
  EXPECT_EQ(rec.lines().size(), 8u * 500u);
  EXPECT_EQ(rec.Count("t3"), 500);
}

TEST(LogStream, ASubscriberThatLogsDoesNotRecurse) {
  engine::LogRecorder rec;
  int calls = 0;
  int id = engine::LogStream::Subscribe([&](std::string_view, std::string_view, LogType) {
    ++calls;
    engine::Debug::Log("from inside");
  });
  engine::Debug::Log("outside");
  // The callback holds calls by reference, so it has to be removed before the test returns.
  engine::LogStream::Unsubscribe(id);
  // The line logged from inside the callback must not call it again, or it would recurse without
  // end.
  EXPECT_EQ(calls, 1);
}

}  // namespace

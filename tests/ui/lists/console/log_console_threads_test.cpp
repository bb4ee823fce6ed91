#include <gmock/gmock.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "log_console_test.h"

namespace {

using engine::Debug;
using engine::LogType;
using logconsoletest::LogConsoleTest;
using qv::GameLogger;
using testing::ElementsAre;

// Logs `count` lines "<prefix> <i>" on each of `threads` worker threads and waits for them.
void LogOnWorkers(int threads, int count, const std::string& prefix) {
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([t, count, prefix] {
      for (int i = 0; i < count; ++i) Debug::Log(prefix + " " + std::to_string(t) + "." + std::to_string(i));
    });
  }
  for (std::thread& w : workers) w.join();
}

TEST_F(LogConsoleTest, LinesFromOtherThreadsWhileClosedAppearWhenTheConsoleOpensAgain) {
  Open();
  page_->Hide();
  LogOnWorkers(4, 25, "worker");
  Frames();  // the posted lines find no listener
  EXPECT_TRUE(page_->logList().empty());
  Open();
  EXPECT_EQ(page_->logList().size(), 100u);
  Frames();
  EXPECT_EQ(page_->logList().size(), 100u);  // nothing delivered twice
  EXPECT_EQ(list_->ItemTotalCount(), 100);
}

TEST_F(LogConsoleTest, LinesFromOtherThreadsWhileShownArriveAtTheNextFrame) {
  Open();
  LogOnWorkers(4, 25, "worker");
  EXPECT_TRUE(page_->logList().empty());
  Frames();
  EXPECT_EQ(page_->logList().size(), 100u);
  EXPECT_EQ(list_->ItemTotalCount(), 100);
}

// A line posted from a worker under the old filters arrives after the filters changed: it no
// longer passes them and stays out.
TEST_F(LogConsoleTest, LinesPostedBeforeTheFiltersChangedAreHeldToTheNewFilters) {
  Open();
  filter_->set_text("net");
  std::thread worker([] {
    Debug::Log("net: posted under the old filter");
    Debug::Log("ui: captured, not posted");
  });
  worker.join();
  filter_->set_text("ui");
  EXPECT_THAT(Shown(), ElementsAre("ui: captured, not posted"));
  Frames();  // delivers the net line
  EXPECT_THAT(Shown(), ElementsAre("ui: captured, not posted"));
}

// Workers keep logging while the main thread runs frames and keeps changing the filters
// and opening and closing the console: afterwards every listed line passes the filters, the list
// matches the lines and nothing is left in flight.
TEST_F(LogConsoleTest, WorkersLoggingWhileTheConsoleFiltersOpensAndCloses) {
  Open();
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  for (int t = 0; t < 3; ++t) {
    workers.emplace_back([t, &stop] {
      for (int i = 0; i < 3000 && !stop.load(); ++i) {
        const std::string text = (i % 2 == 0 ? "net " : "ui ") + std::to_string(t) + "." + std::to_string(i);
        if (i % 3 == 0)
          Debug::LogWarning(text);
        else
          Debug::Log(text);
      }
    });
  }
  for (int frame = 0; frame < 60; ++frame) {
    filter_->set_text(frame % 3 == 0 ? "" : (frame % 3 == 1 ? "net" : "ui"));
    levels_->set_value(frame % 2 == 0 ? static_cast<int>(LogType::Warning) : static_cast<int>(LogType::Exception));
    if (frame % 10 == 5) page_->Hide();
    if (frame % 10 == 7) page_->Show();
    Frames();
  }
  stop = true;
  for (std::thread& w : workers) w.join();
  Frames();
  for (const auto& line : page_->logList()) {
    EXPECT_LE(static_cast<int>(line.Log.Type), static_cast<int>(page_->levelFilter()));
    EXPECT_NE(line.Log.Condition.find(page_->conditionFilter()), std::string::npos);
  }
  EXPECT_LE(page_->logList().size(), 1000u);
  EXPECT_EQ(list_->ItemTotalCount(), static_cast<int>(page_->logList().size()));
  page_->Refresh();
  const size_t listed = page_->logList().size();
  Frames(2);
  EXPECT_EQ(page_->logList().size(), listed);  // nothing left in flight
}

}  // namespace

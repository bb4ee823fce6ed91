#include "ui/lists/u_log_page.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/ui/text/gui/clipboard.h"
#include "log_console_test.h"

namespace {

using engine::Debug;
using engine::LogType;
using engine::Vector2;
using logconsoletest::LogConsoleTest;
using qv::GameLogger;
using testing::ElementsAre;

TEST_F(LogConsoleTest, ShowOpensTheCaptureAndListsTheLinesWithTypeTimeAndMessage) {
  Debug::Log("before the console: not captured");
  Open();
  EXPECT_TRUE(page_go_->activeSelf());
  EXPECT_TRUE(GameLogger::INSTANCE()->isOpen());
  Debug::Log("first");
  Debug::LogWarning("second");
  Debug::LogError("third");
  Frames();
  EXPECT_THAT(Shown(), ElementsAre("first", "second", "third"));
  EXPECT_EQ(list_->ItemTotalCount(), 3);
  EXPECT_EQ(RowText(0, 0), "Log");
  EXPECT_EQ(RowText(1, 0), "Warning");
  EXPECT_EQ(RowText(2, 0), "Error");
  EXPECT_EQ(RowText(1, 2), "second");
  EXPECT_THAT(RowText(1, 1), testing::MatchesRegex("[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}"));
  EXPECT_FALSE(TraceShown(1));

  page_->Hide();
  EXPECT_FALSE(page_go_->activeSelf());
  Debug::Log("while hidden");  // captured, not delivered
  Frames();
  EXPECT_EQ(page_->logList().size(), 3u);
  Open();
  EXPECT_EQ(Shown().back(), "while hidden");

  page_->Clear();
  EXPECT_TRUE(page_->logList().empty());
  EXPECT_EQ(list_->ItemTotalCount(), 0);
  page_->Quit();
  EXPECT_FALSE(GameLogger::INSTANCE()->isOpen());
  EXPECT_FALSE(page_go_->activeSelf());
}

// Level Warning (2) with a text filter: only errors, assertions and warnings whose message
// holds the text are listed, and only such new lines arrive while shown.
TEST_F(LogConsoleTest, TheLevelAndTextFiltersChooseTheListedAndTheArrivingLines) {
  Open();
  Debug::Log("net: info");
  Debug::LogWarning("net: slow");
  Debug::LogWarning("ui: slow");
  Debug::LogError("net: lost");
  Frames();
  levels_->set_value(static_cast<int>(LogType::Warning));
  EXPECT_EQ(page_->levelFilter(), LogType::Warning);
  filter_->set_text("net");
  EXPECT_EQ(page_->conditionFilter(), "net");
  EXPECT_THAT(Shown(), ElementsAre("net: slow", "net: lost"));
  EXPECT_EQ(GameLogger::INSTANCE()->levelFilter(), LogType::Warning);  // the capture's live filters
  EXPECT_EQ(GameLogger::INSTANCE()->conditionFilter(), "net");

  Debug::Log("net: more info");
  Debug::LogWarning("ui: other");
  Debug::LogError("net: back");
  Frames();
  EXPECT_THAT(Shown(), ElementsAre("net: slow", "net: lost", "net: back"));

  filter_->set_text("");
  levels_->set_value(static_cast<int>(LogType::Exception));
  EXPECT_EQ(page_->logList().size(), 7u);
}

TEST_F(LogConsoleTest, WithAutoReceiveOffNewLinesWaitForTheNextRefresh) {
  Open();
  autoReceive_->set_isOn(false);
  EXPECT_FALSE(page_->isLogAutoReceive());
  Debug::Log("kept for later");
  Frames();
  EXPECT_TRUE(page_->logList().empty());
  page_->Refresh();
  EXPECT_THAT(Shown(), ElementsAre("kept for later"));
}

TEST_F(LogConsoleTest, TheInteractionToggleDrivesThePagesCanvasGroup) {
  Open();
  interact_->set_isOn(false);
  EXPECT_FALSE(page_->isLogAreaInteract());
  EXPECT_FALSE(page_->pageCanvasGroup()->interactable());
  EXPECT_FALSE(page_->pageCanvasGroup()->blocksRaycasts());
  interact_->set_isOn(true);
  EXPECT_TRUE(page_->pageCanvasGroup()->blocksRaycasts());
}

// A long press copies the line with its trace and does not expand it; the next short tap does.
TEST_F(LogConsoleTest, ALongPressCopiesTheLineAndTheNextTapExpandsIt) {
  page_->set_isLogAutoTop(false);
  Open();
  Debug::LogError("disk full");
  Debug::Log("second line");
  Frames();
  const Vector2 row = RowCentre(0);
  PressAndRelease(row, row, 66);  // 1.1 s
  const GameLogger::Log& entry = page_->logList().front().Log;
  EXPECT_FALSE(entry.StackTrace.empty());
  EXPECT_EQ(engine::GUIUtility::systemCopyBuffer(), "disk full\n\n" + entry.StackTrace);
  EXPECT_FALSE(page_->logList().front().ShowTrace);
  EXPECT_FALSE(TraceShown(0));

  PressAndRelease(row, row);
  EXPECT_TRUE(page_->logList().front().ShowTrace);
  EXPECT_TRUE(TraceShown(0));
  EXPECT_EQ(RowText(0, 3), "disk full\n\n" + entry.StackTrace);
  EXPECT_FALSE(TraceShown(1));
  PressAndRelease(row, row);
  EXPECT_FALSE(TraceShown(0));
}

// Extend shows every trace; a tap on one line then hides only that one.
TEST_F(LogConsoleTest, ExtendShowsEveryTraceAndATapHidesOne) {
  page_->set_isLogAutoTop(false);
  Open();
  for (const char* text : {"a", "b", "c"}) Debug::Log(text);
  Frames();
  page_->Extend();
  EXPECT_TRUE(page_->isExtend());
  EXPECT_TRUE(TraceShown(0) && TraceShown(1) && TraceShown(2));
  Debug::Log("d");  // new lines take the state too
  Frames();
  EXPECT_TRUE(page_->logList().back().ShowTrace);
  const Vector2 row = RowCentre(1);
  PressAndRelease(row, row);
  EXPECT_TRUE(TraceShown(0));
  EXPECT_FALSE(TraceShown(1));
  EXPECT_TRUE(TraceShown(2));
}

// The console holds no more lines than the capture does: the oldest go first.
TEST_F(LogConsoleTest, TheConsolesLinesAreBoundedLikeTheCapture) {
  Open();
  for (int i = 0; i < 1500; ++i) Debug::Log("line " + std::to_string(i));
  Frames();
  ASSERT_EQ(page_->logList().size(), 1000u);
  EXPECT_EQ(page_->logList().front().Log.Condition, "line 500");
  EXPECT_EQ(page_->logList().back().Log.Condition, "line 1499");
  EXPECT_EQ(list_->ItemTotalCount(), 1000);

  GameLogger::INSTANCE()->set_Capacity(10);
  Debug::Log("after the cut");
  Frames();
  EXPECT_EQ(page_->logList().size(), 10u);
  EXPECT_EQ(page_->logList().back().Log.Condition, "after the cut");
}

// A burst of lines in one frame lays the list out once, at the end of that frame (and a line
// logged inside the list's own fill callbacks does not re-enter the list).
TEST_F(LogConsoleTest, ABurstOfLinesUpdatesTheListOnceAtTheEndOfTheFrame) {
  Open();
  Debug::Log("one");
  Frames();
  ASSERT_EQ(list_->ItemTotalCount(), 1);
  for (int i = 0; i < 50; ++i) Debug::Log("burst " + std::to_string(i));
  EXPECT_EQ(page_->logList().size(), 51u);
  EXPECT_EQ(list_->ItemTotalCount(), 1);  // not yet laid out
  Frames();
  EXPECT_EQ(list_->ItemTotalCount(), 51);
  // Following the newest line: the last one is shown.
  EXPECT_NE(list_->GetShownItemByItemIndex(50), nullptr);
  EXPECT_EQ(RowText(50, 2), "burst 49");
}

TEST_F(LogConsoleTest, ADestroyedConsoleNoLongerListensToTheCapture) {
  Open();
  engine::DestroyImmediate(page_go_);
  Debug::Log("after the console");  // must not reach the destroyed page
  Frames();
  EXPECT_EQ(log_.Count("after the console"), 1);
  EXPECT_TRUE(GameLogger::INSTANCE()->isOpen());
}

}  // namespace

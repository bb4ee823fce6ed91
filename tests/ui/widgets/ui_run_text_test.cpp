#include "ui/widgets/ui_run_text.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "widgets_test.h"

namespace {

using qv::UIRunText;
using qv::UIRunTextType;

// A marquee in a frame 200 wide; its text rectangle's width is set by hand where the test needs
// an exact one (the fitter sizes it on every run).
class RunTextTest : public widgetstest::WidgetsTest {
 protected:
  RunTextTest() {
    engine::RectTransform* frame = MakeRect("Frame", canvas_->transform(), {200, 40});
    engine::RectTransform* label = MakeRect("Label", frame, {10, 40});
    text_ = label->gameObject()->AddComponent<engine::Text>();
    run_ = label->gameObject()->AddComponent<UIRunText>();
    label_ = label;
  }
  // One fixed step at a time.
  void Steps(int n) { Frames(n, UIRunText::kFixedStep); }

  engine::Text* text_ = nullptr;
  UIRunText* run_ = nullptr;
  engine::RectTransform* label_ = nullptr;
};

TEST_F(RunTextTest, ASpillRunTextThatFitsStopsAndKeepsTheConfiguredWaits) {
  run_->set_runType(UIRunTextType::SpillRun);
  run_->set_preWaitingTime(0.5f);
  run_->set_endWaitingTime(1);
  run_->Run("Hi");
  Steps(2);
  EXPECT_FALSE(run_->isRunning());
  EXPECT_EQ(run_->preWaitingTime(), 0.5f);
  EXPECT_EQ(run_->endWaitingTime(), 1);
}

TEST_F(RunTextTest, ASpillRunTextTooWideMovesToItsEndWaitsAndStartsOver) {
  run_->set_runType(UIRunTextType::SpillRun);
  run_->set_moveSpeed(2);
  run_->set_endWaitingTime(0.1f);
  run_->Run("A long text that does not fit into the frame at all, not even close");
  const float width = label_->rect().width;
  ASSERT_GT(width, 200);
  const float end = 200 - width;
  Steps(1);
  EXPECT_NEAR(label_->anchoredPosition().x, -2, 1e-3);
  Steps(static_cast<int>(-end / 2) + 1);
  EXPECT_NEAR(label_->anchoredPosition().x, end, 1e-3);
  Steps(3);  // the end is reached and waited at
  EXPECT_NEAR(label_->anchoredPosition().x, end, 1e-3);
  Steps(5);  // more than 0.1 s later it starts over
  EXPECT_GT(label_->anchoredPosition().x, end);
}

TEST_F(RunTextTest, AHorseRaceRunsItsQueueAndReportsTheEndOnce) {
  run_->set_moveSpeed(50);
  int completes = 0;
  run_->onTextRunComplete = [&completes] { ++completes; };
  run_->Run("A", 3);
  run_->Run("B");
  std::vector<std::string> shown;
  for (int i = 0; i < 400 && completes == 0; ++i) {
    if (shown.empty() || label_->anchoredPosition().x == 200) shown.push_back(text_->text());
    Steps(1);
  }
  EXPECT_EQ(completes, 1);
  EXPECT_THAT(shown, testing::ElementsAre("A", "A", "A", "B"));
  EXPECT_FALSE(label_->gameObject()->activeSelf());
  Steps(20);
  EXPECT_EQ(completes, 1);
}

}  // namespace

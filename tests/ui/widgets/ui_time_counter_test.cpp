// The countdown text: its five layouts, the colour and the pattern, counting on the real and the
// scaled clock, completion once, and the text set only when what it shows changes.
#include "ui/widgets/ui_time_counter.h"

#include <gtest/gtest.h>

#include "engine/core/facades.h"
#include "engine/core/gameobject.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/setup/engine_ui.h"
#include "support/engine_test.h"

namespace {

using qv::QuorvanUI::UITimeCounter;
using Format = UITimeCounter::Format;

class UITimeCounterTest : public qvtest::EngineTest {
 protected:
  UITimeCounterTest() { engine::SetUpEngineUI(); }
  // Adds the counter while its object is inactive, so that autoBegin and the completion listener
  // are in place before activation lets it start. The text and completed members serve the counter
  // made last, hence one counter a test.
  UITimeCounter* MakeCounter(bool autoBegin = true) {
    engine::GameObject* go = engine().CreateGameObject("Counter");
    go->AddComponent<engine::RectTransform>();
    text = go->AddComponent<engine::Text>();
    go->SetActive(false);
    auto* c = go->AddComponent<UITimeCounter>();
    c->set_autoBegin(autoBegin);
    c->onCompleted().AddListener([this] { ++completed; });
    go->SetActive(true);
    return c;
  }
  engine::Text* text = nullptr;
  int completed = 0;
};

TEST(UITimeCounterFormatTest, Layouts) {
  // 90061 seconds. Without a day field the hours take the day in, 24 + 1 = 25, and without an hour
  // field the minutes do, 25 * 60 + 1 = 1501.
  const double dayHourMinuteSecond = 86400 + 3600 + 60 + 1;
  EXPECT_EQ(UITimeCounter::TimeText(dayHourMinuteSecond, Format::DHHMMSS), "1:01:01:01");
  EXPECT_EQ(UITimeCounter::TimeText(dayHourMinuteSecond, Format::HHMMSS), "25:01:01");
  EXPECT_EQ(UITimeCounter::TimeText(dayHourMinuteSecond, Format::HHMM), "25:01");
  EXPECT_EQ(UITimeCounter::TimeText(dayHourMinuteSecond, Format::MMSS), "1501:01");
  EXPECT_EQ(UITimeCounter::TimeText(59.9, Format::SS), "59");
  // The value is rounded to milliseconds first, 59.9996 to 60.000, and then cut to whole seconds;
  // 59.9 above stays below 60 and shows 59.
  EXPECT_EQ(UITimeCounter::TimeText(59.9996, Format::HHMMSS), "00:01:00");  // to the millisecond
  // A format outside the enumeration falls back to days, a point, the time and a seven-digit
  // fraction.
  EXPECT_EQ(UITimeCounter::TimeText(90061.5, static_cast<Format>(9)), "1.01:01:01.5000000");
}

TEST_F(UITimeCounterTest, CountsDownFromSixtySecondsAndCompletesOnce) {
  MakeCounter();
  Frames(1, 1.0);  // started and updated in the same frame
  EXPECT_EQ(text->text(), "00:01:00");
  Frames(1, 1.0);
  EXPECT_EQ(text->text(), "00:00:59");
  Frames(1, 1.0);
  EXPECT_EQ(text->text(), "00:00:58");
  // The text stands at 58 seconds, so 58 frames of one second bring it exactly to zero.
  Frames(58, 1.0);
  EXPECT_EQ(text->text(), "00:00:00");
  EXPECT_EQ(completed, 1);
  Frames(2, 1.0);
  EXPECT_EQ(completed, 1);
}

TEST_F(UITimeCounterTest, ANegativeTotalCompletesOnTheFirstFrameAndASecondBeginKeepsTheTarget) {
  UITimeCounter* c = MakeCounter(false);
  // A negative total is clamped to 0, and the text shows it before the counter has begun.
  c->set_totalTime(-5);
  EXPECT_EQ(c->totalTime(), 0);
  EXPECT_EQ(text->text(), "00:00:00");
  c->Begin();
  Frames(1);
  EXPECT_EQ(completed, 1);
  // Beginning again after completion counts to the target already passed, so the listener is
  // called a second time.
  c->Begin();
  Frames(1);
  EXPECT_EQ(completed, 2);
}

TEST_F(UITimeCounterTest, ColourAndPatternAndTheScaledClock) {
  UITimeCounter* c = MakeCounter(false);
  c->set_scalable(true);
  // Channels are kept as bytes: 0.5 * 255 = 127.5 becomes 128, hex 80, which is why reading green
  // back gives 128 / 255 and not 0.5.
  c->SetTimeColor({1, 0.5f, 0, 1});
  c->set_enableTimeColor(true);
  c->set_baseString("ends in {0} sharp");
  c->set_totalTime(10);
  EXPECT_EQ(text->text(), "ends in <color=#FF8000FF>00:00:10</color> sharp");
  EXPECT_NEAR(c->timeColor().g, 128.f / 255.f, 1e-6);
  c->Begin();
  engine::Time::set_timeScale(0);  // the scaled clock stands still
  Frames(5, 1.0);
  EXPECT_EQ(text->text(), "ends in <color=#FF8000FF>00:00:10</color> sharp");
  c->set_baseString("{1}");  // a pattern the time cannot fill shows as written
  // The clock has to run again here, as the text is rebuilt with the new pattern when the counter
  // updates.
  engine::Time::set_timeScale(1);
  Frames(1, 1.0);
  EXPECT_EQ(text->text(), "{1}");
}

TEST_F(UITimeCounterTest, TheTextIsSetOnlyWhenItsShownTextChanges) {
  MakeCounter();
  // Lets the first text be set before the callback is registered, so the count below covers
  // changes while counting: 30 frames of 0.1 s cross three whole seconds.
  Frames(1, 0.1);
  int sets = 0;
  text->RegisterDirtyVerticesCallback([&sets] { ++sets; });
  Frames(30, 0.1);  // three seconds in tenths
  EXPECT_EQ(sets, 3);
}

}  // namespace

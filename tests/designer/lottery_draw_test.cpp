/*
 * Runs a wheel of panels frame by frame and checks the order, timing and end of a draw. The
 * callbacks set in Wheel write to three shared records: trace holds begins and ends, steps holds
 * the time and panel of each move, and lit holds the panels switched on at that moment. A test
 * starts a draw, lets RunMs advance the clock, then reads these records, clearing them before it
 * measures another draw.
 */
#include "designer/lottery_draw.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/core/gameobject.h"
#include "support/engine_test.h"

namespace {

using qv::LotteryDraw;

class LotteryDrawTest : public qvtest::EngineTest {
 protected:
  // A wheel of `panels` children, started (its first frame run).
  LotteryDraw* Wheel(int panels) {
    engine::GameObject* root = engine::GameObject::Create("wheel");
    for (int i = 1; i <= panels; ++i) engine::GameObject::Create("pnl" + std::to_string(i), root->transform());
    auto* draw = root->AddComponent<LotteryDraw>();
    draw->onDrawBegin = [this] { trace.push_back("begin"); };
    draw->onDrawEnd = [this] { trace.push_back("end"); };
    // The draw is captured as a pointer because the callback runs long after Wheel has returned.
    draw->onMoveNext = [this, draw] {
      steps.push_back({engine::Time::time(), draw->Index()});
      lit.push_back(ActivePanels(*draw));
    };
    Frames(1);
    return draw;
  }
  static std::string ActivePanels(const LotteryDraw& d) {
    std::string out;
    // Goes by the current list size, so it still works when a test shortens lightPnls during a
    // draw. Panels are written counting from 1, and two lit panels would show as two digits.
    for (size_t i = 0; i < d.lightPnls.size(); ++i)
      if (d.lightPnls[i]->activeSelf()) out += std::to_string(i + 1);
    return out;
  }
  // Steps 1 ms frames until the draw ends or `ms` milliseconds have passed.
  void RunMs(int ms) {
    // A trace that already ends in "end" stops the loop before its first frame, so clear the trace
    // before running a second draw.
    for (int i = 0; i < ms && (trace.empty() || trace.back() != "end"); ++i) Frames(1, 0.001);
  }
  // The wait after each step, in whole milliseconds (the last one up to the end).
  std::vector<int> Waits() {
    std::vector<int> out;
    // n steps give n - 1 waits; the pause between the last step and the end is not among them.
    for (size_t i = 0; i + 1 < steps.size(); ++i)
      out.push_back(static_cast<int>(std::lround((steps[i + 1].time - steps[i].time) * 1000)));
    return out;
  }

  struct Step {
    double time;
    int panel;
  };
  std::vector<std::string> trace;
  std::vector<Step> steps;
  std::vector<std::string> lit;
};

TEST_F(LotteryDrawTest, OneTryOnEightPanelsSpeedsUpSlowsDownAndStopsOnThePrize) {
  LotteryDraw* draw = Wheel(8);
  EXPECT_EQ(ActivePanels(*draw), "") << "the children are switched off before the first frame";
  EXPECT_EQ(draw->count, 8);
  draw->OneTry(3);
  // From index 0 to prize 3 the count is 40 + 3 = 43.
  EXPECT_EQ(draw->upStepCount(), 43);
  RunMs(10000);
  ASSERT_EQ(trace, (std::vector<std::string>{"begin", "end"}));
  // 43 steps and one more round of 8 make 51. Step 51 lands on panel 3 because 50 mod 8 is 2 and
  // panels count from 1.
  ASSERT_EQ(steps.size(), 51u);
  std::vector<int> expected = {100, 80, 60, 40, 20};
  // Five shortening waits, 39 at 10 ms and six growing by 40 ms make the 50 gaps between 51 steps.
  expected.insert(expected.end(), 39, 10);
  for (int w : {50, 90, 130, 170, 210, 250}) expected.push_back(w);  // and 290 after step 51
  // Within one 1 ms frame: a wait ends in the first frame at or after its time.
  const std::vector<int> waits = Waits();
  ASSERT_EQ(waits.size(), expected.size());
  for (size_t i = 0; i < waits.size(); ++i) EXPECT_NEAR(waits[i], expected[i], 1) << "after step " << i + 1;
  EXPECT_EQ(steps[42].panel, 3) << "step 43 passes the prize, too early to stop";
  EXPECT_EQ(steps[50].panel, 3);
  EXPECT_EQ(steps[0].panel, 1);
  EXPECT_EQ(lit[0], "1") << "the first step lights panel 1 and turns off the last";
  EXPECT_EQ(lit[8], "1") << "from panel 8 the light goes round to 1";
  EXPECT_EQ(ActivePanels(*draw), "3") << "the lit panel stays lit";
  // The values of the finished draw go back to their resting state, so the next one starts again
  // from a delay of 100.
  EXPECT_EQ(draw->times, 0);
  EXPECT_EQ(draw->prize, 0);
  EXPECT_EQ(draw->delay, 100);
}

TEST_F(LotteryDrawTest, TheSpeedUpCountFollowsTheLitPanelAndRefreshStopsWhereItIs) {
  LotteryDraw* draw = Wheel(8);
  draw->set_Index(6);
  draw->OneTry(2);
  EXPECT_EQ(draw->upStepCount(), 44) << "40 + 2 - 6 + 8";
  RunMs(20000);
  EXPECT_EQ(draw->Index(), 2);

  trace.clear();
  steps.clear();
  draw->set_Index(5);
  // RefreshPnl draws for the panel already lit: 40 + 5 - 5 steps and a last round of 8 give the 48
  // below, ending on 5 again.
  draw->RefreshPnl();
  RunMs(20000);
  EXPECT_EQ(steps.size(), 48u);
  EXPECT_EQ(draw->Index(), 5);
  draw->set_Index(9);
  EXPECT_EQ(draw->Index(), 1) << "above the count reads 1";
}

TEST_F(LotteryDrawTest, PrizesNoPanelShowsAreRefusedAndANewDrawReplacesARunningOne) {
  struct Case {
    int panels;
    int prize;
    bool starts;
  };
  const Case cases[] = {{8, 0, false}, {8, 9, false}, {0, 1, false}, {1, 1, true}, {20, 20, true}, {20, 21, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.panels) + " panels, prize " + std::to_string(c.prize));
    trace.clear();
    steps.clear();
    LotteryDraw* draw = Wheel(c.panels);
    draw->OneTry(c.prize);
    RunMs(30000);
    if (!c.starts) {
      EXPECT_TRUE(trace.empty());
      // The log is not cleared between cases, but each refused case has its own prize number, so
      // an earlier message cannot satisfy this check.
      EXPECT_TRUE(log_.Contains("LotteryDraw: no panel " + std::to_string(c.prize)));
      continue;
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(draw->Index(), c.prize);
    engine::Destroy(draw->gameObject());
    // Gives the destruction a frame to take effect before the next wheel is built.
    Frames(1);
  }

  trace.clear();
  steps.clear();
  LotteryDraw* draw = Wheel(8);
  draw->OneTry(3);
  // 50 ms falls within the 100 ms wait after the first step, so the second draw starts while the
  // first is still pending.
  RunMs(50);
  draw->TenTry(5);
  RunMs(20000);
  EXPECT_EQ(trace, (std::vector<std::string>{"begin", "begin", "end"})) << "one chain of steps, one end";
  EXPECT_EQ(draw->Index(), 5);
  EXPECT_EQ(draw->rollType, LotteryDraw::RollType::Ten);

  // Panels taken away while a draw runs: the light goes on over the ring it knows.
  trace.clear();
  draw->OneTry(7);
  RunMs(30);
  draw->lightPnls.resize(2);
  RunMs(20000);
  EXPECT_EQ(trace, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(draw->Index(), 7);
}

}  // namespace

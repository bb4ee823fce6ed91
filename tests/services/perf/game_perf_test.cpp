/*
 * Opens and closes the static GamePerf probes under a clock set by hand and checks what they
 * record: keys, nesting, costs, log lines and listener calls. The fixture swaps the engine it
 * inherits for one that reads SetClock; At moves the time, and StatOf and RealKeys read the
 * results back through GetPerfList. Open probes form a stack, so the tests count on End closing
 * the innermost one. SHOW_LOG and PERF_OPEN are static and outlast a test, so the destructor puts
 * both back.
 */
#include "services/perf/game_perf.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "services/perf/game_perf_switcher.h"
#include "support/engine_test.h"

namespace {

using qv::GamePerf;
using Stat = GamePerf::GamePerfStat;

// Real time set to exact values, so that costs are exact.
class SetClock final : public engine::Clock {
 public:
  double RealSeconds() const override { return seconds; }
  int64_t UtcMilliseconds() const override { return 1'700'000'000'000; }
  // Tests that never call At stay at this second, so their probes cost 0.
  double seconds = 1.0;
};

class GamePerfTest : public qvtest::EngineTest {
 protected:
  GamePerfTest() {
    engine_.reset();
    engine::EngineOptions options = qvtest::OptionsIn(temp_.path());
    auto clock = std::make_unique<SetClock>();
    // Ownership moves on to the options and then to the engine; clock_ only borrows the object and
    // must not be used once engine_ is replaced.
    clock_ = clock.get();
    options.clock = std::move(clock);
    engine_ = std::make_unique<engine::Engine>(std::move(options));
  }
  ~GamePerfTest() override {
    GamePerf::SHOW_LOG = false;
    GamePerf::PERF_OPEN = true;
  }
  void At(double seconds) { clock_->seconds = seconds; }
  static Stat StatOf(const std::string& realKey) {
    for (const Stat& s : GamePerf::GetPerfList())
      if (s.realKey == realKey) return s;
    // ADD_FAILURE rather than ASSERT, which cannot be used in a function that returns a value; the
    // test goes on with an empty Stat.
    ADD_FAILURE() << "no statistics under " << realKey;
    return {};
  }
  static std::vector<std::string> RealKeys(std::string_view filter = "") {
    std::vector<std::string> keys;
    for (const Stat& s : GamePerf::GetPerfList(filter)) keys.push_back(s.realKey);
    return keys;
  }

  SetClock* clock_ = nullptr;
};

TEST_F(GamePerfTest, TheInstanceIsAKeptObjectNamedGamePerf) {
  GamePerf* perf = GamePerf::INSTANCE();
  EXPECT_EQ(perf->gameObject()->name(), "GamePerf");
  EXPECT_EQ(perf->gameObject()->scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(GamePerf::INSTANCE(), perf);
}

TEST_F(GamePerfTest, NestedProbesRecordUnderCompoundKeysWithChildrenAndLevels) {
  At(10);
  GamePerf::Begin("A");
  At(10.002);
  GamePerf::Begin("B");
  At(10.005);
  GamePerf::End();
  At(10.010);
  GamePerf::End();
  EXPECT_EQ(RealKeys(), (std::vector<std::string>{"A", "A_B"}));
  Stat a = StatOf("A"), b = StatOf("A_B");
  EXPECT_EQ(a.childList, std::vector<std::string>{"A_B"});
  EXPECT_EQ(a.statLevel, 0);
  EXPECT_EQ(b.statLevel, 1);
  EXPECT_EQ(b.key, "B");
  EXPECT_EQ(b.parentKey, "A");
  // B runs from 10.002 to 10.005, 3 ms, and A from 10 to 10.010, 10 ms, so a parent's cost
  // includes that of its children.
  EXPECT_DOUBLE_EQ(b.lastCostTime, 3.0);
  EXPECT_DOUBLE_EQ(a.lastCostTime, 10.0);
}

TEST_F(GamePerfTest, RepeatedClosesAccumulateAndAChildIsListedOnce) {
  GamePerf::Begin("A");
  // A stays open over both rounds, so B gets the real key A_B twice. Setting the clock back to 20
  // does no harm, because a cost is the difference within one probe.
  for (double cost : {1.5, 2.5}) {
    At(20);
    GamePerf::Begin("B");
    At(20 + cost / 1000);
    GamePerf::End();
  }
  GamePerf::End();
  Stat b = StatOf("A_B");
  EXPECT_EQ(b.totalTimes, 2);
  EXPECT_EQ(b.recordList, (std::vector<double>{1.5, 2.5}));
  EXPECT_DOUBLE_EQ(b.totalCostTime, 4.0);
  EXPECT_DOUBLE_EQ(b.lastCostTime, 2.5);
  EXPECT_EQ(StatOf("A").childList.size(), 1u);
}

TEST_F(GamePerfTest, TheBootKeysNestUnderBoot) {
  GamePerf::Begin("BOOT");
  GamePerf::Begin("BOOT_LuaSetup");
  GamePerf::End();
  GamePerf::End();
  // The parent's key is put in front even where the key already starts with it, hence the doubled
  // BOOT. The filter matches part of a key.
  EXPECT_EQ(RealKeys("LuaSetup"), std::vector<std::string>{"BOOT_BOOT_LuaSetup"});
}

TEST_F(GamePerfTest, IgnoreParentOpensAtTheTopLevel) {
  GamePerf::Begin("A");
  GamePerf::Begin("B", nullptr, true);
  GamePerf::End();
  GamePerf::End();
  EXPECT_EQ(StatOf("B").statLevel, 0);
  EXPECT_TRUE(StatOf("A").childList.empty());
}

TEST_F(GamePerfTest, CostsRoundToOneDecimalWithHalvesToEvenAlsoAfterHoursOfPlay) {
  // Three hours in: a single-precision clock would have only whole milliseconds left here.
  const struct {
    double cost, recorded;
  } cases[] = {{12.25, 12.2}, {12.75, 12.8}, {0.25, 0.2}, {3.125, 3.1}, {7.0, 7.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cost);
    GamePerf::Clear();
    At(10800.0);
    GamePerf::Begin("P");
    // 10800 + 0.01225 has no exact double, so the difference is not exactly 12.25 ms, and this
    // tiny error must not tip a tie. Counted in tenths, 122.5 goes to the even 122 and 127.5 to
    // 128, giving 12.2 and 12.8.
    At(10800.0 + c.cost / 1000);
    GamePerf::End();
    EXPECT_DOUBLE_EQ(StatOf("P").lastCostTime, c.recorded);
  }
}

TEST_F(GamePerfTest, TheReportLineCarriesEveryFigureUnderThePerfTag) {
  At(4.0);
  GamePerf::Begin("A");
  At(4.01225);
  // The argument logs this one close although SHOW_LOG is off. Begin and end times are printed in
  // unrounded milliseconds, 4012.25, while the cost of 12.25 is rounded to 12.2.
  GamePerf::End(true);
  EXPECT_TRUE(
      log_.Contains("[PERF] Key[A] RealKey[A] CostTime[12.2] TotalCostTime[12.2] TotalTimes[1] "
                    "AverageTime[12.2] BeginTime[4000] EndTime[4012.25]"))
      << (log_.lines().empty() ? "" : log_.lines().back().condition);
  EXPECT_EQ(log_.lines().back().type, engine::LogType::Warning);
  GamePerf::Begin("A");
  GamePerf::End();
  EXPECT_EQ(log_.Count("[PERF]"), 1) << "SHOW_LOG is off by default";
  GamePerf::SHOW_LOG = true;
  GamePerf::Begin("A");
  GamePerf::End();
  EXPECT_EQ(log_.Count("[PERF]"), 2);
}

TEST_F(GamePerfTest, AnEmptyKeyLogsAndOpensNothing) {
  GamePerf::Begin("A");
  GamePerf::Begin("");
  EXPECT_TRUE(log_.Contains("[QVDebug] [GamePerf] Perf Lose Key"));
  GamePerf::End();  // closes A
  EXPECT_EQ(StatOf("A").totalTimes, 1);
  EXPECT_EQ(RealKeys().size(), 1u);
}

TEST_F(GamePerfTest, WhileSwitchedOffNothingOpensButOpenProbesStillClose) {
  GamePerf::Begin("A");
  GamePerf::PERF_OPEN = false;
  // B is refused, so the End below finds A innermost and closes it even though probing is off.
  GamePerf::Begin("B");
  GamePerf::End();
  EXPECT_EQ(RealKeys(), std::vector<std::string>{"A"});
  EXPECT_EQ(StatOf("A").totalTimes, 1);
}

// Begin reports whether it opened, and a scope closes only what it opened: a probe that never
// opened leaves the one around it open.
TEST_F(GamePerfTest, AScopeThatDidNotOpenLeavesTheProbeAroundItOpen) {
  engine::GameObject* bare = engine().CreateGameObject("Bare");
  engine::GameObject* closed = engine().CreateGameObject("Closed");
  closed->AddComponent<qv::GamePerfSwitcher>()->isOpen = false;
  struct Case {
    const char* name;
    std::string key;
    engine::GameObject* obj;
    bool off;
  };
  for (const Case& c : {Case{"empty key", "", bare, false}, Case{"switched off", "B", bare, true},
                        Case{"no switcher", "B", bare, false}, Case{"closed switcher", "B", closed, false},
                        Case{"no object", "B", nullptr, false}}) {
    SCOPED_TRACE(c.name);
    GamePerf::Clear();
    EXPECT_TRUE(GamePerf::Begin("A"));
    GamePerf::PERF_OPEN = !c.off;
    { qv::GamePerfScope scope(c.key, c.obj); }
    GamePerf::PERF_OPEN = true;
    // A probe is listed from its Begin on, with totalTimes 0 until its first close. The filter
    // compares own keys, so only A is looked at.
    EXPECT_TRUE(RealKeys("A").size() == 1 && StatOf("A").totalTimes == 0) << "A was closed";
    GamePerf::End();
    EXPECT_EQ(StatOf("A").totalTimes, 1);
  }
  EXPECT_FALSE(GamePerf::Begin(""));
  EXPECT_FALSE(GamePerf::Begin("B", bare));
  EXPECT_TRUE(GamePerf::Begin("B", nullptr));
  GamePerf::End();
}

TEST_F(GamePerfTest, EndWithNothingOpenDoesNothingAndCallsNoListener) {
  int calls = 0;
  GamePerf::SetPerfListener([&] { ++calls; });
  GamePerf::End();
  EXPECT_EQ(calls, 0);
  GamePerf::Begin("A");
  GamePerf::End();
  EXPECT_EQ(calls, 1);
}

TEST_F(GamePerfTest, ClosingWithoutAnInstanceCreatesNone) {
  GamePerf::End();
  EXPECT_EQ(engine().FindByName("GamePerf"), nullptr);
}

TEST_F(GamePerfTest, AProbeWhoseStatisticsWereClearedWhileOpenRecordsNothing) {
  int calls = 0;
  GamePerf::SetPerfListener([&] { ++calls; });
  GamePerf::Begin("A");
  GamePerf::Begin("B");
  // Clear takes the real key and removes only the statistics. B stays on the stack, so the next
  // End pops B, not A, and neither records nor calls the listener.
  GamePerf::Clear("A_B");
  GamePerf::End();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(RealKeys(), std::vector<std::string>{"A"});
  GamePerf::Clear();
  GamePerf::End();
  EXPECT_TRUE(RealKeys().empty()) << "the open-probe stack survives Clear; A's close records nothing";
}

TEST_F(GamePerfTest, TheListFilterMatchesTheOwnKeyNotTheRealKey) {
  GamePerf::Begin("A");
  GamePerf::Begin("B");
  GamePerf::End();
  GamePerf::End();
  EXPECT_EQ(RealKeys("B"), std::vector<std::string>{"A_B"});
  EXPECT_TRUE(RealKeys("A_").empty());
}

TEST_F(GamePerfTest, ASwitcherGatesProbesOfItsObjectAndSingleModeAppendsTheName) {
  engine::GameObject* row = engine().CreateGameObject("Row3");
  GamePerf::Begin("Layout", row);
  GamePerf::End();
  EXPECT_TRUE(RealKeys().empty()) << "no switcher: nothing opens";

  auto* switcher = row->AddComponent<qv::GamePerfSwitcher>();
  // A new switcher is open and in single mode, so the object's name is appended.
  GamePerf::Begin("Layout", row);
  GamePerf::End();
  EXPECT_EQ(RealKeys(), std::vector<std::string>{"Layout_Row3"});

  switcher->isSingle = false;
  GamePerf::Begin("Layout", row);
  GamePerf::End();
  switcher->isOpen = false;
  GamePerf::Begin("Closed", row);
  GamePerf::End();
  // Layout comes first though it was recorded second, so the list is not in recording order.
  EXPECT_EQ(RealKeys(), (std::vector<std::string>{"Layout", "Layout_Row3"}));
}

TEST_F(GamePerfTest, AListenerMayReplaceItselfWhileItRuns) {
  std::vector<int> calls;
  GamePerf::SetPerfListener([&] {
    calls.push_back(1);
    // This replaces the function that is running now, so GamePerf must keep the running one alive
    // until it returns. The new one is first called at the next close.
    GamePerf::SetPerfListener([&] { calls.push_back(2); });
  });
  GamePerf::Begin("A");
  GamePerf::End();
  GamePerf::Begin("A");
  GamePerf::End();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(GamePerfTest, StatisticsDoNotOutliveTheirEngine) {
  GamePerf::Begin("A");
  GamePerf::End();
  engine_.reset();
  // Built from plain options, without SetClock, so At must not be called from here on.
  engine_ = std::make_unique<engine::Engine>(qvtest::OptionsIn(temp_.path()));
  EXPECT_TRUE(RealKeys().empty());
}

}  // namespace

/*
 * Checks that the time counts on from a given server time, and follows the device clock when there
 * is none; a manual clock replaces waiting.
 */
#include "services/time/u_game_time.h"

#include <gtest/gtest.h>

#include "support/engine_test.h"

namespace {

using qv::UGameTime;

class UGameTimeTest : public qvtest::EngineTest {
 protected:
  // Moves real time to `seconds` since start-up.
  void RealTimeTo(double seconds) { engine().manualClock()->Advance(seconds - engine().realtimeSinceStartup()); }
  int32_t DeviceSeconds() { return static_cast<int32_t>(engine().UtcNowMilliseconds() / 1000); }
};

TEST_F(UGameTimeTest, ServerTimeRunsOnWholeSecondsOfRealTime) {
  UGameTime& time = UGameTime::INSTANCE();
  EXPECT_EQ(&time, &UGameTime::INSTANCE());
  // The fraction matters: 20.2 - 12.7 is 7.5, which would give 7, while cutting both readings
  // first gives 8.
  RealTimeTo(12.7);
  time.InitServerTime(1'000'000);
  EXPECT_EQ(time.GetNowTime(), 1'000'000);
  RealTimeTo(20.2);
  EXPECT_EQ(time.GetNowTime(), 1'000'008) << "20 - 12 whole seconds";

  // The device clock jumping does not move it.
  engine().manualClock()->SetUtcMilliseconds(engine().UtcNowMilliseconds() + 3'600'000);
  EXPECT_EQ(time.GetNowTime(), 1'000'008);
}

TEST_F(UGameTimeTest, WithoutServerTimeItIsTheDeviceClock) {
  UGameTime& time = UGameTime::INSTANCE();
  EXPECT_EQ(time.GetNowTime(), DeviceSeconds());
  time.InitServerTime(50);
  RealTimeTo(30);
  // Zero withdraws the server time set above.
  time.InitServerTime(0);
  EXPECT_EQ(time.GetNowTime(), DeviceSeconds());
  EXPECT_EQ(time.GetNowClientTime(), DeviceSeconds());
  engine().manualClock()->SetUtcMilliseconds(86'400'500);
  EXPECT_EQ(time.GetNowTime(), 86'400);
}

TEST_F(UGameTimeTest, AServerTimeAtTheEdgeOf32BitsWrapsInsteadOfOverflowing) {
  UGameTime& time = UGameTime::INSTANCE();
  time.InitServerTime(INT32_MAX);
  RealTimeTo(2.5);
  // Two whole seconds past the largest value: the first wraps to INT32_MIN, the second adds one.
  EXPECT_EQ(time.GetNowTime(), INT32_MIN + 1);
}

}  // namespace

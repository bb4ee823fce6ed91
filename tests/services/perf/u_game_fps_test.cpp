#include "services/perf/u_game_fps.h"

#include "engine/core/engine.h"
#include "support/engine_test.h"

namespace {

using UGameFPSTest = qvtest::EngineTest;

TEST_F(UGameFPSTest, CountsFramesOverTheMeasuringTimeInUnscaledTime) {
  auto* fps = engine().CreateGameObject("FPS")->AddComponent<qv::UGameFPS>();
  engine().set_timeScale(0);  // a paused game still shows its frame rate
  Frames(29, 1.0 / 60.0);
  EXPECT_EQ(fps->FPS, 0) << "not measured before half a second";
  Frames(1, 1.0 / 60.0);
  EXPECT_NEAR(fps->FPS, 60.0, 0.01);
  Frames(10, 0.05);
  EXPECT_NEAR(fps->FPS, 20.0, 0.01);
}

}  // namespace

/*
 * Feeds the frame-rate counter frames of known length and checks the number it measures, then the
 * label it draws, down to the pixels. A new rate appears only once half a second has been
 * gathered, so each test supplies at least that much.
 */
#include "services/perf/u_game_fps.h"

#include "engine/assets/screen_capture.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/setup/engine_ui.h"
#include "engine/ui/text/component/text.h"
#include "support/engine_test.h"

namespace {

using UGameFPSTest = qvtest::EngineTest;

TEST_F(UGameFPSTest, CountsFramesOverTheMeasuringTimeInUnscaledTime) {
  auto* fps = engine().CreateGameObject("FPS")->AddComponent<qv::UGameFPS>();
  engine().set_timeScale(0);  // a paused game still shows its frame rate
  Frames(29, 1.0 / 60.0);
  EXPECT_EQ(fps->FPS, 0) << "not measured before half a second";
  Frames(1, 1.0 / 60.0);
  // 30 frames of 1/60 s make 0.5 s, and 30 / 0.5 = 60; the ten frames of 0.05 s below give 10 /
  // 0.5 = 20.
  EXPECT_NEAR(fps->FPS, 60.0, 0.01);
  Frames(10, 0.05);
  EXPECT_NEAR(fps->FPS, 20.0, 0.01);
}

TEST_F(UGameFPSTest, DrawsItsLabelInTheTopLeftCornerWhileEnabled) {
  engine::SetUpEngineUI();
  engine().mutable_app().screenWidth = 320;
  engine().mutable_app().screenHeight = 240;
  auto* fps = engine().CreateGameObject("FPS")->AddComponent<qv::UGameFPS>();
  Frames(8, 0.125);  // eight frames a second, in steps a float holds exactly
  engine::Canvas::ForceUpdateCanvases();
  engine::Text* label = nullptr;
  for (engine::Canvas* c : engine::Canvas::allCanvases())
    if (c->gameObject()->name() == "GUI") label = c->gameObject()->GetComponentInChildren<engine::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "FPS: 8");
  EXPECT_EQ(label->fontSize(), 32);
  EXPECT_EQ(label->color(), (engine::Color{1, 0.5f, 0, 1}));
  // Orange pixels in the label's corner, nothing below it.
  std::unique_ptr<engine::Texture2D> shot = engine::ReadScreenPixels();
  auto orange = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        // Four bytes a pixel and 320 pixels a row, with row 0 at the top. The bounds lie around
        // 255, 128, 0, the label's colour in bytes, so slightly blended edge pixels count too.
        const uint8_t* p = shot->pixels().data() + (static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 4;
        n += p[0] > 200 && p[1] > 80 && p[1] < 180 && p[2] < 60 ? 1 : 0;
      }
    return n;
  };
  EXPECT_GT(orange(0, 0, 200, 40), 100);
  EXPECT_EQ(orange(0, 60, 320, 240), 0);
  fps->set_enabled(false);
  engine::Canvas::ForceUpdateCanvases();
  EXPECT_FALSE(label->gameObject()->activeInHierarchy());
}

}  // namespace

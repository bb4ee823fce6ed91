/*
 * Checks two components that adapt to the screen's shape, measured against a 16:9 design. A test
 * sets the screen size first and adds the component afterwards, because the size is read when the
 * component is added.
 */
#include "ui/widgets/screen_fitting.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/ui/camera/camera.h"
#include "support/engine_test.h"

namespace {

class ScreenFittingTest : public qvtest::EngineTest {
 protected:
  void ScreenOf(int w, int h) {
    engine().mutable_app().screenWidth = w;
    engine().mutable_app().screenHeight = h;
  }
};

TEST_F(ScreenFittingTest, TheCameraWidensOnlyOnScreensNarrowerThanTheDesign) {
  struct Case {
    int w, h;
    float size;
  };
  // 2048x1536 is 4:3, so the size grows by (16/9) / (4/3) = 4/3 to about 6.67. The wider 2340x1080
  // keeps 5.
  for (const Case& c : std::vector<Case>{{1920, 1080, 5}, {2340, 1080, 5}, {2048, 1536, 5 * 4.f / 3}}) {
    ScreenOf(c.w, c.h);
    engine::GameObject* go = engine::GameObject::Create("camera");
    auto* camera = go->AddComponent<engine::Camera>();
    go->AddComponent<qv::OrthoCameraFitting>();
    EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4) << c.w << "x" << c.h;
    ScreenOf(1000, 1000);  // later changes do nothing
    EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4);
  }
}

TEST_F(ScreenFittingTest, WidthFitScalesByTheAspectRatio) {
  struct Case {
    int w, h;
    float scale;
  };
  // 2340/1080 divided by 16/9 is 1.21875, and 4:3 divided by 16/9 is 0.75; here wide screens scale
  // up as well.
  for (const Case& c : std::vector<Case>{{1920, 1080, 1}, {2340, 1080, 1.21875f}, {2048, 1536, 0.75f}}) {
    ScreenOf(c.w, c.h);
    auto* fit = engine::GameObject::Create("fit")->AddComponent<qv::UIWidthFit>();
    EXPECT_NEAR(fit->transform()->localScale.x, c.scale, 1e-4);
    EXPECT_NEAR(fit->transform()->localScale.y, c.scale, 1e-4);
    EXPECT_EQ(fit->transform()->localScale.z, 1);
  }
}

}  // namespace

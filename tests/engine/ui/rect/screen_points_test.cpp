// Screen points, cameras and the canvases that size themselves to the screen.
#include <cmath>

#include "engine/ui/camera/camera.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/canvas/rect_transform_utility.h"
#include "engine/ui/ui_test.h"

namespace {

using engine::RectTransformUtility;
using engine::Vector2;
using engine::Vector3;

class ScreenPointsTest : public uitest::UITest {
 protected:
  // The camera sits at z = -10 and looks along +z, so a point's depth in the tests below is its z
  // plus 10. orthographicSize is half the height of the view: 5 shows ten units from bottom to
  // top.
  engine::Camera* MakeCamera(bool orthographic) {
    engine::GameObject* go = engine().CreateGameObject("Camera");
    go->transform()->localPosition = {0, 0, -10};
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographic = orthographic;
    camera->orthographicSize = 5;
    return camera;
  }
};

// Each projection must map a point to the screen and back again. The round trip works because
// screen.z carries the depth, and without it a perspective camera could not tell which point along
// the ray was meant. The ray through the middle pixel runs straight along +z in both projections.
TEST_F(ScreenPointsTest, CamerasTurnWorldPointsIntoScreenPointsAndBack) {
  engine().mutable_app().screenWidth = 200;
  engine().mutable_app().screenHeight = 100;
  for (bool orthographic : {true, false}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    engine::Camera* camera = MakeCamera(orthographic);
    EXPECT_NEAR(camera->aspect(), 2, 1e-5f);
    const Vector3 world{1.5f, -2, 3};
    const Vector3 screen = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(screen.z, 13, 1e-3f);  // the distance in front of the camera
    const Vector3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_VEC3_NEAR(back, world.x, world.y, world.z);
    EXPECT_VEC3_NEAR(camera->WorldToScreenPoint({0, 0, 5}), 100, 50, 15);  // straight ahead: the centre
    const engine::Ray ray = camera->ScreenPointToRay({100, 50, 0});
    EXPECT_VEC3_NEAR(ray.direction, 0, 0, 1);
    // The camera is destroyed at once, so the perspective pass and the orthographic camera made
    // after the loop do not share the scene with an earlier one.
    engine().DestroyImmediate(camera->gameObject());
  }
  engine::Camera* camera = MakeCamera(true);
  // Orthographic: 5 units up from the centre is the top row.
  EXPECT_VEC3_NEAR(camera->WorldToScreenPoint({10, 5, 0}), 200, 100, 10);
  // The viewport is now 100 x 100 pixels starting at x = 100, so the world origin lands in the
  // middle of that half, at 100 + 50 = 150, and no longer at 100.
  camera->rect = {0.5f, 0, 0.5f, 1};  // the right half of the screen
  EXPECT_RECT_NEAR(camera->pixelRect(), 100, 0, 100, 100);
  EXPECT_VEC3_NEAR(camera->WorldToScreenPoint({0, 0, 0}), 150, 50, 10);
}

TEST_F(ScreenPointsTest, ScreenPointsFindTheirPlaceInRectanglesOfOverlayAndCameraCanvases) {
  // The canvas is centred on the screen, so the button's centre is at (100 + 50, 50) = (150, 50).
  // The screen point (160, 45) is then (10, -5) from it, which is also the local point, since the
  // pivot is in the middle.
  engine::Canvas* overlay = MakeCanvas(200, 100);
  engine::RectTransform* button = MakeRect("Button", overlay->transform(), {40, 20});
  button->set_anchoredPosition({50, 0});  // screen x 130..170, y 40..60
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(button, {160, 45}, nullptr, local));
  EXPECT_VEC2_NEAR(local, 10, -5);
  // One pixel inside the left and top edges counts as a hit, one pixel outside the left edge does
  // not.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(button, {131, 59}, nullptr));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(button, {129, 50}, nullptr));
  // With no camera, world units are already screen pixels, so the conversion only drops z.
  EXPECT_VEC2_NEAR(RectTransformUtility::WorldToScreenPoint(nullptr, {3, 4, 5}), 3, 4);
  // A screen point that is not a number gives false, not a local point made of NaN.
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(button, {std::nanf(""), 0}, nullptr, local));

  // The same rectangle on a canvas in front of a camera.
  engine::Camera* camera = MakeCamera(true);
  overlay->set_renderMode(engine::RenderMode::ScreenSpaceCamera);
  overlay->set_worldCamera(camera);
  overlay->planeDistance = 20;
  // Places the canvas right away, so the checks below need no frame to run first.
  overlay->UpdateScreenPlacement();
  EXPECT_NEAR(overlay->transform()->lossyScale().x, 10.f / 100.f, 1e-5f);  // 10 units over 100 pixels
  // The canvas is now ten times smaller in the world, yet the same screen point must give the same
  // local point, because local units are still pixels.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(button, {160, 45}, camera, local));
  EXPECT_VEC2_NEAR(local, 10, -5);
  const Vector2 screen = RectTransformUtility::WorldToScreenPoint(camera, button->position());
  EXPECT_VEC2_NEAR(screen, 150, 50);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(button, {165, 55}, camera));
  // The bounds are measured in the canvas's own space, so they stay 40 x 20 around (50, 0)
  // whatever the world scale of 0.1 is.
  const engine::Bounds bounds =
      RectTransformUtility::CalculateRelativeRectTransformBounds(overlay->transform(), button);
  EXPECT_VEC3_NEAR(bounds.center, 50, 0, 0);
  EXPECT_VEC3_NEAR(bounds.size, 40, 20, 0);
}

// One scaler setup and the canvas scale factor it must lead to. matchWidthOrHeight runs from 0
// (width alone) to 1 (height alone).
struct ScalerCase {
  const char* name;
  engine::CanvasScaler::ScaleMode mode;
  engine::CanvasScaler::ScreenMatchMode match;
  float matchWidthOrHeight;
  float expected;
};

// The width ratio is 1600 / 800 = 2 and the height ratio 600 / 600 = 1. Halfway blends them by
// powers, 2^0.5 * 1^0.5 = 1.414, not by the plain average 1.5. Expand takes the smaller ratio and
// Shrink the larger.
TEST_F(ScreenPointsTest, ScalersSizeTheirCanvasToTheScreen) {
  using S = engine::CanvasScaler;
  // A 1600 x 600 screen for a 800 x 600 design: twice as wide, as tall.
  const ScalerCase cases[] = {
      {"constant", S::ScaleMode::ConstantPixelSize, S::ScreenMatchMode::MatchWidthOrHeight, 0, 1.5f},
      {"match width", S::ScaleMode::ScaleWithScreenSize, S::ScreenMatchMode::MatchWidthOrHeight, 0, 2},
      {"match height", S::ScaleMode::ScaleWithScreenSize, S::ScreenMatchMode::MatchWidthOrHeight, 1, 1},
      {"halfway", S::ScaleMode::ScaleWithScreenSize, S::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.f)},
      {"expand", S::ScaleMode::ScaleWithScreenSize, S::ScreenMatchMode::Expand, 0, 1},
      {"shrink", S::ScaleMode::ScaleWithScreenSize, S::ScreenMatchMode::Shrink, 0, 2},
      {"physical", S::ScaleMode::ConstantPhysicalSize, S::ScreenMatchMode::Expand, 0, 1},
  };
  engine::Canvas* canvas = MakeCanvas(1600, 600);
  auto* scaler = canvas->gameObject()->AddComponent<S>();
  // Only the constant pixel size case uses this value; the cases that scale with the screen must
  // ignore it.
  scaler->scaleFactor = 1.5f;
  for (const ScalerCase& c : cases) {
    SCOPED_TRACE(c.name);
    scaler->uiScaleMode = c.mode;
    scaler->screenMatchMode = c.match;
    scaler->matchWidthOrHeight = c.matchWidthOrHeight;
    // The scaler applies its changed fields during a frame, so the results are read only after one
    // has run.
    Frames(1);
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
    // The root canvas's rectangle is the screen in canvas units, centred on the screen.
    auto* rt = dynamic_cast<engine::RectTransform*>(canvas->transform());
    // For example, a factor of 1.5 leaves 1600 / 1.5 = 1066.7 canvas units across, while the
    // position stays at the middle of the screen in pixels.
    EXPECT_NEAR(rt->rect().width, 1600 / c.expected, 1e-2f);
    EXPECT_VEC3_NEAR(rt->position(), 800, 300, 0);
  }
  // The last case left the factor at 1 and no frame runs in between, so reading 1 afterwards shows
  // that neither zero nor NaN was stored.
  canvas->set_scaleFactor(0);  // refused
  canvas->set_scaleFactor(std::nanf(""));
  EXPECT_NEAR(canvas->scaleFactor(), 1, 1e-4f);
  EXPECT_TRUE(log_.Contains("scale factor that is not positive"));
}

}  // namespace

/*
 * Builds small scenes of canvases, cameras and sprites, takes a shot and checks single pixels
 * whose positions follow from the layout by simple sums. Taking the shot is what makes the frame
 * render, so each change to a scene needs a new shot before its pixels are read. On the 64 x 64
 * canvas a centred object at offset d has its middle at pixel 32 + d. The frame renderer is shared
 * by the whole process, so a test that replaces it has to put the software renderer back.
 */
#include <cmath>

#include "engine/assets/screen_frame.h"
#include "engine/ui/camera/camera.h"
#include "engine/ui/masks/rect_mask_2d.h"
#include "engine/ui/renderer/frame_renderer.h"
#include "engine/ui/renderer/graphics.h"
#include "engine/ui/world/renderer.h"
#include "render_test.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::Color32;

class RendererTest : public RenderTest {
 protected:
  // With no sprite the image is a plain block of colour. The offset counts from the middle of the
  // parent to the middle of the square.
  engine::Image* Square(engine::Transform* parent, engine::Vector2 at, engine::Vector2 size, Color color) {
    auto* image = MakeImage("Square", parent, size, nullptr);
    image->set_color(color);
    image->rectTransform()->set_anchoredPosition(at);
    return image;
  }
  engine::Camera* MakeCamera(float orthographicSize, Color background) {
    engine::GameObject* go = engine().CreateGameObject("Camera");
    go->transform()->localPosition = {0, 0, -10};
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographicSize = orthographicSize;
    camera->backgroundColor = background;
    return camera;
  }
};

int g_renders = 0;
// Stands in for the real renderer and leaves the texture untouched, so only the number of calls
// matters.
void CountingRenderer(engine::Texture2D&) { ++g_renders; }

TEST_F(RendererTest, FramesAreDrawnOnlyWhenSomeoneReadsThem) {
  engine::Canvas* canvas = MakeCanvas();
  Square(canvas->transform(), {0, 0}, {10, 10}, {1, 1, 1, 1});
  engine::SetFrameRenderer(&CountingRenderer);
  g_renders = 0;
  // Thirty frames pass without a reader, so the count must stay at 0; the single shot after them
  // raises it to 1.
  Frames(30);
  EXPECT_EQ(g_renders, 0);
  Shot();
  EXPECT_EQ(g_renders, 1);
  // Puts the real renderer back, both for the pixels read below and for the tests that follow in
  // the same process.
  engine::InstallSoftwareRenderer();
  // The screen clears to the colour it was last cleared to.
  engine::GL::Clear(true, true, {0, 0, 1, 1});
  auto shot = Shot();
  EXPECT_EQ(Pixel(*shot, 0, 0), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(*shot, 32, 32), (Color32{255, 255, 255, 255}));
}

TEST_F(RendererTest, RectMasksClipPixelsAndSortingOrdersStackCanvases) {
  engine::Canvas* canvas = MakeCanvas();
  auto* viewport = Make<engine::RectMask2D>("Viewport", canvas->transform(), {20, 20});  // pixels 22..42
  // The square's middle is at 32 + 10 = 42 and it is 30 wide, so it covers x 27 to 57. Pixel 43
  // would be red without the mask, which ends at 42.
  Square(viewport->transform(), {10, 0}, {30, 10}, {1, 0, 0, 1});                        // x 17..47
  engine::GameObject* topGo = engine().CreateGameObject("Top");
  auto* top = topGo->AddComponent<engine::Canvas>();
  // Green and blue cover the same pixels around (32 - 20, 32 + 20) = (12, 52). Blue is made last,
  // so green can only win there through its canvas's sorting order, and at -1 it must lose again.
  top->set_sortingOrder(5);
  Square(top->transform(), {-20, 20}, {8, 8}, {0, 1, 0, 1});
  Square(canvas->transform(), {-20, 20}, {8, 8}, {0, 0, 1, 1});  // under the green one
  auto shot = Shot();
  EXPECT_EQ(Pixel(*shot, 30, 32), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(*shot, 41, 32), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(*shot, 43, 32), (Color32{0, 0, 0, 255}));  // outside the mask
  EXPECT_EQ(Pixel(*shot, 12, 52), (Color32{0, 255, 0, 255}));
  top->set_sortingOrder(-1);
  shot = Shot();
  EXPECT_EQ(Pixel(*shot, 12, 52), (Color32{0, 0, 255, 255}));
}

TEST_F(RendererTest, CamerasDrawSpritesAndTheirCanvasesInTheirViewport) {
  // No helper canvas sets the screen size here, so the test does. The view is 8 units over 64
  // pixels, so a unit is 8 pixels and world x maps to 32 + 8x.
  engine().mutable_app().screenWidth = 64;
  engine().mutable_app().screenHeight = 64;
  engine::Camera* camera = MakeCamera(4, {0.5f, 0.5f, 0.5f, 1});  // 8 x 8 units over 64 pixels
  auto* white = MakeTexture("white", 2, 2, [](int, int) { return Color{1, 1, 1, 1}; });
  engine::GameObject* go = engine().CreateGameObject("Sprite");
  auto* sprite = go->AddComponent<engine::SpriteRenderer>();
  // At one pixel per unit and with the pivot in the corner, the sprite covers 0 to 2 from its
  // position, not -1 to 1.
  sprite->set_sprite(engine::Sprite::Create(white, {0, 0, 2, 2}, {0, 0}, 1));  // 2 x 2 units from its pivot
  sprite->color = {1, 1, 0, 1};
  go->transform()->localPosition = {1, 1, 0};
  engine::GameObject* canvasGo = engine().CreateGameObject("CameraCanvas");
  auto* canvas = canvasGo->AddComponent<engine::Canvas>();
  canvas->set_renderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas->set_worldCamera(camera);
  canvas->planeDistance = 5;
  // The middle lands at 32 - 24 = 8, so the square covers pixels 4 to 12 on both axes: 6 is inside
  // and 13 outside.
  Square(canvas->transform(), {-24, -24}, {8, 8}, {1, 0, 1, 1});  // canvas units are screen pixels
  auto shot = Shot();
  EXPECT_EQ(Pixel(*shot, 2, 60), (Color32{128, 128, 128, 255}));  // the camera's background
  EXPECT_EQ(Pixel(*shot, 44, 44), (Color32{255, 255, 0, 255}));   // world (1..3, 1..3) -> pixels 40..56
  EXPECT_EQ(Pixel(*shot, 39, 44), (Color32{128, 128, 128, 255}));
  EXPECT_EQ(Pixel(*shot, 6, 6), (Color32{255, 0, 255, 255}));  // canvas pixels 4..12
  EXPECT_EQ(Pixel(*shot, 13, 6), (Color32{128, 128, 128, 255}));

  // World x -1 to 1 is pixels 24 to 40, so pixel 28, which was background before, is now yellow.
  sprite->flipX = true;  // mirrored about its pivot: world -1..1
  shot = Shot();
  EXPECT_EQ(Pixel(*shot, 28, 44), (Color32{255, 255, 0, 255}));
  go->layer = 3;
  // Every bit but the one for layer 3 is set, so the camera skips the sprite and its background
  // shows again.
  camera->cullingMask = ~(1 << 3);
  shot = Shot();
  EXPECT_EQ(Pixel(*shot, 28, 44), (Color32{128, 128, 128, 255}));
}

// Inverts the camera's picture through a blit.
class Inverter final : public engine::Behaviour, public engine::IImageEffect {
 public:
  int calls = 0;
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override {
    ++calls;
    auto& in = source->pixels();
    auto& out = destination->pixels();
    // Every fourth byte is alpha and is copied as it is, since inverting it would turn an opaque
    // picture transparent. The loop runs over the source's length, so the destination must hold at
    // least as many bytes.
    for (size_t i = 0; i < in.size(); ++i) out[i] = (i % 4 == 3) ? in[i] : static_cast<uint8_t>(255 - in[i]);
  }
};

TEST_F(RendererTest, ImageEffectsAndBlitsWorkOnRenderTextures) {
  engine().mutable_app().screenWidth = 32;
  engine().mutable_app().screenHeight = 32;
  // Nothing but the red background is drawn, so the effect must turn the screen to 255 - (255, 0,
  // 0) = (0, 255, 255).
  engine::Camera* camera = MakeCamera(1, {1, 0, 0, 1});
  auto* effect = camera->gameObject()->AddComponent<Inverter>();
  auto shot = Shot();
  EXPECT_EQ(effect->calls, 1);
  EXPECT_EQ(Pixel(*shot, 10, 10), (Color32{0, 255, 255, 255}));
  // Switched off so that the blue background reaches the render texture below without being
  // inverted.
  effect->set_enabled(false);

  // Into a render texture instead of the screen.
  auto* target = engine::NewAsset<engine::RenderTexture>(8, 8);
  camera->set_targetTexture(target);
  camera->backgroundColor = {0, 0, 1, 1};
  shot = Shot();
  // Byte 2 is the blue channel of the first pixel. The screen itself stays black, because its only
  // camera now draws elsewhere.
  EXPECT_EQ(target->pixels()[2], 255);
  EXPECT_EQ(Pixel(*shot, 10, 10), (Color32{0, 0, 0, 255}));

  // A four-tap blit averages its taps: half the source is white, the taps straddle the edge.
  auto* half = MakeTexture("half", 4, 1, [](int x, int) { return x < 2 ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1}; });
  auto* out = engine::RenderTexture::GetTemporary(4, 1);
  ASSERT_NE(out, nullptr);
  auto* blur = engine::NewAsset<engine::Material>("blur", "Hidden/CameraBlur");
  // Offsets count in pixels. For pixel 1 two taps hit white pixel 0 and two hit black pixel 2, so
  // the average is 255 / 2, about 128. Index 4 is the red byte of pixel 1.
  engine::Graphics::BlitMultiTap(half, out, blur, {{-1, 0}, {1, 0}, {-1, 0}, {1, 0}});
  EXPECT_NEAR(out->pixels()[4], 128, 2);  // pixel 1: taps at pixels 0 and 2
  // A plain blit of equal size copies pixel for pixel and replaces the blurred result, so pixel 1
  // is fully white again.
  engine::Graphics::Blit(half, out);
  EXPECT_EQ(out->pixels()[4], 255);
  engine::RenderTexture::ReleaseTemporary(out);
  // A released texture is handed out again for a request of the same size, so it must not be used
  // through an old pointer after its release.
  EXPECT_EQ(engine::RenderTexture::GetTemporary(4, 1), out);  // reused from the pool

  // A size this large gives null and a log entry, so callers have to check the result.
  EXPECT_EQ(engine::RenderTexture::GetTemporary(100000, 100000), nullptr);
  EXPECT_TRUE(log_.Contains("RenderTexture.GetTemporary 100000x100000 refused"));
  engine::Graphics::Blit(half, nullptr);
  EXPECT_TRUE(log_.Contains("no destination"));
}

// A NaN scale, coordinates far beyond the integer range and an empty rectangle all reach the
// renderer in one frame. The test passes if the shot still comes back at its full size.
TEST_F(RendererTest, ShapesThatCannotBeDrawnAreSkippedWithoutHarm) {
  engine::Canvas* canvas = MakeCanvas();
  auto* nan = Square(canvas->transform(), {0, 0}, {10, 10}, {1, 1, 1, 1});
  nan->rectTransform()->localScale = {std::nanf(""), 1, 1};
  auto* huge = Square(canvas->transform(), {0, 0}, {1e30f, 1e30f}, {0, 1, 0, 1});
  huge->rectTransform()->localPosition = {-1e30f, 0, 0};
  auto* empty = Square(canvas->transform(), {0, 0}, {0, 0}, {1, 0, 0, 1});
  (void)empty;
  auto shot = Shot();
  EXPECT_EQ(shot->width(), 64);
}

}  // namespace
}  // namespace rendertest

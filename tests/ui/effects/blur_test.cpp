// The camera blur: the passes it runs, tiny pictures, the material its instances share, and
// a blurred camera next to a plain one.
#include "ui/effects/ui_blur_effect.h"

#include "effects_test.h"
#include "engine/ui/camera/camera.h"
#include "engine/ui/renderer/graphics.h"
#include "engine/ui/world/renderer.h"

namespace effectstest {
namespace {

using qv::UIBlurEffect;

class BlurTest : public EffectsTest {
 protected:
  // The shader is set after AddComponent and before any frame runs, because an effect that has
  // none at its first frame switches itself off.
  UIBlurEffect* MakeBlur(const std::string& name) {
    engine::GameObject* go = engine().CreateGameObject(name);
    auto* blur = go->AddComponent<UIBlurEffect>();
    blur->blurShader = engine::Shader::Find("Hidden/CameraBlur");
    return blur;
  }
  static engine::RenderTexture* Picture(int w, int h) {
    auto* t = engine::NewAsset<engine::RenderTexture>(w, h);
    // i / 4 is the texel number, so all four bytes of a texel, alpha included, are 255 for even
    // texels and 0 for odd ones. An even width such as 8 gives vertical stripes one texel wide; a
    // 1 x 1 picture is a single white texel.
    for (size_t i = 0; i < t->pixels().size(); ++i) t->pixels()[i] = (i / 4) % 2 == 0 ? 255 : 0;
    return t;
  }
};

TEST_F(BlurTest, WithoutPassesTheResultIsTheHalfSizeDownsampleScaledBack) {
  UIBlurEffect* blur = MakeBlur("Blurring");
  blur->iterations = 0;
  engine::RenderTexture* source = Picture(8, 4);
  auto* out = engine::NewAsset<engine::RenderTexture>(8, 4);
  blur->OnRenderImage(source, out);

  auto* half = engine::NewAsset<engine::RenderTexture>(4, 2);
  // The expected picture repeats the downsample by hand with the effect's own material: 8 x 4 goes
  // to 4 x 2 through four diagonal taps and is then stretched back. The comparison is byte for
  // byte, so a change to the taps or to the half size shows here.
  engine::Graphics::BlitMultiTap(source, half, blur->material(), {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
  auto* expected = engine::NewAsset<engine::RenderTexture>(8, 4);
  engine::Graphics::Blit(half, expected);
  EXPECT_EQ(out->pixels(), expected->pixels());
}

TEST_F(BlurTest, AOnePixelPictureBlursIntoOneTexelWithoutAnEmptyTemporary) {
  UIBlurEffect* blur = MakeBlur("Blurring");
  // Half of 1 rounds down to 0, so the temporary's size has to be held at one texel or more.
  engine::RenderTexture* source = Picture(1, 1);
  auto* out = engine::NewAsset<engine::RenderTexture>(1, 1);
  blur->OnRenderImage(source, out);
  EXPECT_FALSE(log_.Contains("refused"));
  EXPECT_EQ(out->pixels()[0], 255) << "the white texel survives";
}

TEST_F(BlurTest, TheSharedMaterialLastsWhileAnyInstanceIsEnabled) {
  UIBlurEffect* first = MakeBlur("First");
  UIBlurEffect* second = MakeBlur("Second");
  engine::Material* shared = first->material();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(second->material(), shared);

  first->set_enabled(false);
  EXPECT_EQ(second->material(), shared) << "still in use by the second camera";
  // The raw pointer cannot tell whether its material still exists. The Ref is taken while it does,
  // and turns false once it has been destroyed.
  engine::Ref<engine::Material> kept(shared);
  second->set_enabled(false);
  EXPECT_FALSE(kept) << "the last user lets it go";
  second->set_enabled(true);
  EXPECT_NE(second->material(), nullptr) << "made again on the next use";
}

TEST_F(BlurTest, WithoutAShaderTheEffectSwitchesItselfOff) {
  engine::GameObject* go = engine().CreateGameObject("NoShader");
  auto* blur = go->AddComponent<UIBlurEffect>();
  Frames(1);
  EXPECT_FALSE(blur->enabled());
  EXPECT_EQ(blur->material(), nullptr);
}

TEST_F(BlurTest, GoldenPlainAndBlurredCamera) {
  engine().mutable_app().screenWidth = 96;
  engine().mutable_app().screenHeight = 48;
  auto* checks = MakeTexture("checks", 8, 8, [](int x, int y) {
    return (x / 2 + y / 2) % 2 == 0 ? engine::Color{1, 0.9f, 0.2f, 1} : engine::Color{0.1f, 0.2f, 0.8f, 1};
  });
  engine::GameObject* board = engine().CreateGameObject("Board");
  board->AddComponent<engine::SpriteRenderer>()->set_sprite(
      engine::Sprite::Create(checks, {0, 0, 8, 8}, {0.5f, 0.5f}, 2));  // 4 x 4 units
  for (int side = 0; side < 2; ++side) {
    engine::GameObject* go = engine().CreateGameObject(side == 0 ? "Plain" : "Blurred");
    go->transform()->localPosition = {0, 0, -10};
    auto* camera = go->AddComponent<engine::Camera>();
    // A size of 2.5 shows 5 units over 48 pixels, 9.6 pixels a unit, so the 4-unit board is about
    // 38 pixels wide and leaves a margin in each 48-pixel half for the blur to spread into.
    camera->orthographicSize = 2.5f;
    camera->rect = {side * 0.5f, 0, 0.5f, 1};
    if (side == 1) {
      auto* blur = go->AddComponent<UIBlurEffect>();
      blur->blurShader = engine::Shader::Find("Hidden/CameraBlur");
      blur->iterations = 2;
    }
  }
  ExpectGolden("camera_blur");
}

}  // namespace
}  // namespace effectstest

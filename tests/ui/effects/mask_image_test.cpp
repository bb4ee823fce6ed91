// Mask images move and scale their masks through their own material; the polygon image takes
// pointers only inside its collider. Drawn: a plain image next to masked ones.
#include "ui/effects/ui_mask_image.h"

#include "effects_test.h"
#include "engine/ui/camera/camera.h"
#include "engine/ui/world/polygon_collider_2d.h"
#include "ui/effects/ui_multi_mask_image.h"
#include "ui/effects/ui_non_rectangular_image.h"

namespace effectstest {
namespace {

using engine::Vector2;
using qv::UIMaskImage;
using qv::UIMultiMaskImage;

class MaskImageTest : public EffectsTest {
 protected:
  template <class T>
  T* MakeMasked(const std::string& name, Vector2 size, Vector2 at = {}) {
    auto* image = Make<T>(name, canvas()->transform(), size);
    image->rectTransform()->set_anchoredPosition(at);
    return image;
  }
  // A horizontal ramp: transparent on the left, opaque on the right.
  static engine::Texture2D* Ramp() {
    return MakeTexture("ramp", 16, 1, [](int x, int) { return engine::Color{1, 1, 1, static_cast<float>(x) / 15.f}; });
  }
};

TEST_F(MaskImageTest, AMaskImageCarriesItsOffsetAndScaleInItsOwnMaterial) {
  auto* image = MakeMasked<UIMaskImage>("Reveal", {20, 20});
  Frames(1);  // Start
  engine::Material* mine = image->material();
  EXPECT_EQ(mine->shaderName(), "UI/UI-Mask");
  image->set_offset({0.25f, 0});
  image->set_scale({2, 1});
  engine::Material* drawn = image->materialForRendering();
  EXPECT_NE(drawn, mine) << "a copy of the masking material";
  EXPECT_EQ(drawn->shaderName(), "UI/UI-Mask");
  EXPECT_VEC2_NEAR(drawn->GetTextureOffset("_Mask"), 0.25f, 0);
  EXPECT_VEC2_NEAR(drawn->GetTextureScale("_Mask"), 2, 1);
  EXPECT_EQ(image->materialForRendering(), drawn) << "made once";

  // A material that already uses the mask shader stays.
  auto* own = engine::NewAsset<engine::Material>("own", "UI/UI-Mask");
  auto* kept = MakeMasked<UIMaskImage>("Kept", {20, 20});
  kept->set_material(own);
  Frames(1);
  EXPECT_EQ(kept->material(), own);
  EXPECT_EQ(kept->GetModifiedMaterial(nullptr), nullptr);
}

TEST_F(MaskImageTest, AMultiMaskImageMovesEachMaskAndKeeps999999Components) {
  auto* image = MakeMasked<UIMultiMaskImage>("Multi", {20, 20});
  Frames(1);
  EXPECT_EQ(image->material()->shaderName(), "UI/UI-Mask-2");
  image->SetMaskOffset(0, 0.3f, 0.4f);
  image->SetMaskOffset(0, 999999, 0.5f);
  image->SetMaskScale(1, 2, 999999);
  image->SetMaskScale(2, 5, 5);  // no third mask
  image->SetMaskOffset(-1, 5, 5);
  engine::Material* drawn = image->materialForRendering();
  EXPECT_VEC2_NEAR(drawn->GetTextureOffset("_Mask_1"), 0.3f, 0.5f);
  EXPECT_VEC2_NEAR(drawn->GetTextureScale("_Mask_1"), 1, 1);
  EXPECT_VEC2_NEAR(drawn->GetTextureOffset("_Mask_2"), 0, 0);
  EXPECT_VEC2_NEAR(drawn->GetTextureScale("_Mask_2"), 2, 1);
  EXPECT_FALSE(drawn->HasProperty("_Mask_3"));
}

TEST_F(MaskImageTest, APolygonImageIsHitInsideItsPolygonOnly) {
  auto* image = MakeMasked<qv::UINonRectangularImage>("Triangle", {40, 40});
  // Without a collider nothing hits it (and nothing breaks).
  EXPECT_FALSE(image->IsRaycastLocationValid({48, 24}, nullptr));
  auto* polygon = image->gameObject()->AddComponent<engine::PolygonCollider2D>();
  polygon->set_points({{-20, -20}, {20, -20}, {-20, 20}});  // the lower-left half
  // The image spans screen pixels 28 .. 68 by 4 .. 44 on the 96 x 48 screen.
  struct Case {
    Vector2 screen;
    bool hit;
  };
  for (const Case& c : {Case{{35, 10}, true}, Case{{60, 36}, false}, Case{{47, 23}, true}, Case{{10, 10}, false}})
    EXPECT_EQ(image->IsRaycastLocationValid(c.screen, nullptr), c.hit) << c.screen.x << ", " << c.screen.y;
  // Through a camera the screen point becomes a world point first.
  engine::GameObject* go = engine().CreateGameObject("Camera");
  auto* camera = go->AddComponent<engine::Camera>();
  camera->orthographicSize = 24;
  go->transform()->localPosition = {48, 24, -10};
  EXPECT_TRUE(image->IsRaycastLocationValid({35, 10}, camera));
  EXPECT_FALSE(image->IsRaycastLocationValid({60, 36}, camera));
}

TEST_F(MaskImageTest, GoldenPlainMaskedAndMultiMasked) {
  auto* backdrop = MakeImage("Backdrop", {96, 48});
  backdrop->set_color({0.2f, 0.2f, 0.25f, 1});
  engine::Sprite* sprite = RainbowSprite();
  MakeImage("Plain", {28, 40}, {-32, 0}, sprite);
  auto* masked = MakeMasked<UIMaskImage>("Masked", {28, 40}, {0, 0});
  masked->set_sprite(sprite);
  auto* multi = MakeMasked<UIMultiMaskImage>("Multi", {28, 40}, {32, 0});
  multi->set_sprite(sprite);
  Frames(1);
  masked->material()->SetTexture("_Mask", Ramp());
  masked->set_offset({0.25f, 0});
  multi->material()->SetTexture("_Mask_1", Ramp());
  multi->material()->SetTexture("_Mask_2", MakeTexture("bars", 1, 4, [](int, int y) {
                                  return engine::Color{1, 1, 1, y % 2 == 0 ? 1.f : 0.f};
                                }));
  multi->SetMaskScale(0, -1, 1);  // the ramp mirrored
  multi->SetMaskOffset(0, 1, 999999);
  ExpectGolden("mask_images");
}

}  // namespace
}  // namespace effectstest

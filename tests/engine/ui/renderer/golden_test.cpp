// Small screenshots of what the renderer draws, compared with golden images.
#include <cmath>

#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/masks/mask.h"
#include "render_test.h"

namespace rendertest {
namespace {

using engine::Color;

class GoldenTest : public RenderTest {};

// 12 x 12: blue 4-pixel corners, red edges, a green middle.
engine::Sprite* PanelSprite() {
  // The colours change exactly at the 4-pixel borders given to the sprite below, so a slice cut or
  // stretched in the wrong place shows up as a misplaced colour.
  auto* t = MakeTexture("panel", 12, 12, [](int x, int y) {
    const bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
    if (edgeX && edgeY) return Color{0.1f, 0.2f, 0.9f, 1};
    if (edgeX || edgeY) return Color{0.9f, 0.2f, 0.1f, 1};
    return Color{0.2f, 0.8f, 0.3f, 1};
  });
  return engine::Sprite::Create(t, {0, 0, 12, 12}, {0.5f, 0.5f}, 100, {4, 4, 4, 4});
}

TEST_F(GoldenTest, ASlicedSpriteKeepsItsCornersAndStretchesItsMiddle) {
  engine::Canvas* canvas = MakeCanvas();
  // With 4-unit borders, the middle of this 56 x 28 panel has to stretch to 48 x 20 while the
  // corners stay 4 x 4.
  auto* image = MakeImage("Panel", canvas->transform(), {56, 28}, PanelSprite());
  image->set_type(engine::Image::Type::Sliced);
  // The left and right borders need 4 + 4 = 8 units but the image is only 6 wide, so there is no
  // room for a middle column. Moved 24 down, it stays clear of the panel above.
  auto* small = MakeImage("Squeezed", canvas->transform(), {6, 10}, PanelSprite());  // borders wider than it
  small->set_type(engine::Image::Type::Sliced);
  small->rectTransform()->set_anchoredPosition({0, -24});
  ExpectGolden("sliced_sprite", *Shot());
}

TEST_F(GoldenTest, AMaskShowsItsChildOnlyInsideTheMaskGraphic) {
  engine::Canvas* canvas = MakeCanvas();
  // A disc: opaque inside radius 15 of 32 x 32, transparent outside.
  auto* disc = MakeTexture("disc", 32, 32, [](int x, int y) {
    // 15.5 is the middle of the pixel indices 0 to 31, which keeps the disc symmetric.
    const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
    return Color{1, 1, 1, std::sqrt(dx * dx + dy * dy) < 15 ? 1.f : 0.f};
  });
  // Drawn at 40 x 40, the disc grows by 40 / 32, so its radius becomes 18.75 units.
  auto* maskImage =
      MakeImage("Mask", canvas->transform(), {40, 40}, engine::Sprite::Create(disc, {0, 0, 32, 32}, {0.5f, 0.5f}));
  // The disc still clips its children but is not painted itself, so none of its white may appear
  // in the picture.
  maskImage->gameObject()->AddComponent<engine::Mask>()->set_showMaskGraphic(false);
  auto* stripes = MakeTexture("stripes", 8, 8, [](int x, int) {
    return x < 4 ? Color{1, 0.8f, 0, 1} : Color{0.1f, 0.3f, 1, 1};
  });
  // Shifted by 8, the child spans x -22 to 38 around the mask's centre. It passes the disc on both
  // sides, while its height of 30 ends inside the disc's top and bottom.
  auto* child =
      MakeImage("Child", maskImage->transform(), {60, 30}, engine::Sprite::Create(stripes, {0, 0, 8, 8}, {0.5f, 0.5f}));
  child->rectTransform()->set_anchoredPosition({8, 0});
  // A sibling outside the mask draws unclipped.
  auto* outside = MakeImage("Outside", canvas->transform(), {10, 10}, nullptr);
  outside->set_color({1, 0, 1, 1});
  outside->rectTransform()->set_anchoredPosition({-26, 26});
  ExpectGolden("masked_child", *Shot());
}

TEST_F(GoldenTest, CanvasGroupAlphasMultiplyDownTheTreeUnlessIgnored) {
  engine::Canvas* canvas = MakeCanvas();
  // White behind the lower half of the canvas only, so each faded colour can be judged both over
  // white and over the cleared screen.
  auto* backdrop = MakeImage("Backdrop", canvas->transform(), {64, 32}, nullptr);
  backdrop->set_color({1, 1, 1, 1});
  backdrop->rectTransform()->set_anchoredPosition({0, -16});
  auto* group = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
  group->set_alpha(1);
  engine::RectTransform* faded = MakeRect("Faded", canvas->transform(), {64, 64});
  faded->gameObject()->AddComponent<engine::CanvasGroup>()->set_alpha(0.5f);
  auto* left = MakeImage("Left", faded, {24, 48}, nullptr);
  left->set_color({1, 0, 0, 1});
  left->rectTransform()->set_anchoredPosition({-16, 0});
  // Nested groups multiply: Left is drawn at 0.5, but Right, inside both groups, at 0.5 * 0.5 =
  // 0.25.
  auto* inner = MakeRect("Inner", faded, {24, 48});
  inner->set_anchoredPosition({16, 0});
  auto* innerGroup = inner->gameObject()->AddComponent<engine::CanvasGroup>();
  innerGroup->set_alpha(0.5f);
  auto* right = MakeImage("Right", inner, {24, 24}, nullptr);
  right->set_color({0, 0, 1, 1});
  right->rectTransform()->set_anchoredPosition({0, 12});
  auto* ignoring = MakeRect("Ignoring", inner, {24, 24});
  ignoring->set_anchoredPosition({0, -12});
  // This group cuts the chain to its parents, so Solid does not take the 0.25 that its neighbour
  // Right gets from the same Inner object.
  ignoring->gameObject()->AddComponent<engine::CanvasGroup>()->set_ignoreParentGroups(true);
  auto* solid = MakeImage("Solid", ignoring, {20, 20}, nullptr);
  solid->set_color({0, 0, 1, 1});
  ExpectGolden("canvas_group_alpha", *Shot());
}

TEST_F(GoldenTest, TheGreyKeywordTurnsAnImageToGrey) {
  engine::Canvas* canvas = MakeCanvas();
  // Red rises and blue falls from left to right while green rises with y. Dividing by 15, the last
  // index, makes the ramps reach exactly 0 and 1.
  auto* rainbow = MakeTexture("rainbow", 16, 16, [](int x, int y) {
    return Color{static_cast<float>(x) / 15.f, static_cast<float>(y) / 15.f, 1 - static_cast<float>(x) / 15.f, 1};
  });
  auto* sprite = engine::Sprite::Create(rainbow, {0, 0, 16, 16}, {0.5f, 0.5f});
  auto* plain = MakeImage("Plain", canvas->transform(), {28, 56}, sprite);
  plain->rectTransform()->set_anchoredPosition({-16, 0});
  auto* grey = MakeImage("Grey", canvas->transform(), {28, 56}, sprite);
  grey->rectTransform()->set_anchoredPosition({16, 0});
  // Both images share one sprite and size, so the material is what makes them differ. It is set on
  // Grey alone, and Plain must keep its colours.
  auto* material = engine::NewAsset<engine::Material>("grey", "UI/Default-Advanced");
  material->EnableKeyword("UI_GREY");
  grey->set_material(material);
  ExpectGolden("grey_keyword", *Shot());
}

}  // namespace
}  // namespace rendertest

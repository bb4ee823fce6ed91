// Canvas UI components in scene and template documents, with sprites from a real bundle.
#include <gtest/gtest.h>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/texture2d.h"
#include "engine/core/template.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/graphics/shadow.h"
#include "engine/ui/images/image.h"
#include "engine/ui/images/raw_image.h"
#include "engine/ui/layout/content_size_fitter.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/masks/mask.h"
#include "engine/ui/masks/rect_mask_2d.h"
#include "engine/ui/ui_test.h"
#include "engine/ui/world/polygon_collider_2d.h"
#include "engine/ui/world/renderer.h"
#include "support/png.h"
#include "tools/content/content_builder.h"

namespace {

using qvtest::PngOf;
using qvtest::WriteFile;

class UISceneTest : public uitest::UITest {
 protected:
  // Writes the source images, builds them into a bundle and loads it, in that order, so each test
  // starts with real sprites. The checks here are EXPECT because fatal assertions cannot be used
  // in a constructor; a test that depends on the bundle has to check the pointer itself.
  UISceneTest() {
    qvcontent::BuildPlan plan;
    plan.sourceRoot = temp_ / "src";
    plan.outputDir = temp_ / "out";
    plan.bundles = {{"ui", "Assets/Game/UI", {}}};
    WriteFile(plan.sourceRoot / "Assets/Game/UI/panel.png", PngOf(12, 12));
    // This file beside the image gives the sprite its 4-pixel borders, which the scene test later
    // reads back from the image's sprite.
    WriteFile(plan.sourceRoot / "Assets/Game/UI/panel.sprites", R"({"border": [4, 4, 4, 4]})");
    WriteFile(plan.sourceRoot / "Assets/Game/UI/photo.png", PngOf(8, 4));
    qvcontent::BuildResult r = qvcontent::BuildContent(plan);
    EXPECT_TRUE(r.ok) << r.error;
    bundle = engine::AssetBundle::LoadFromFile((plan.outputDir / "ui").string());
  }
  engine::AssetBundle* bundle = nullptr;
};

// Enums are written as numbers, and the canvas finds its camera through the id "cam", not through
// the object's name. Some asset paths are in lower case although the files are not, so lookups
// must ignore case. The sprite none.png is not in the bundle on purpose.
constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "id": "cam", "components": [{"type": "Camera", "fields": {"orthographicSize": 3, "rect": [0, 0, 1, 1]}}]},
  {"name": "Canvas", "components": [
    {"type": "RectTransform"},
    {"type": "Canvas", "fields": {"renderMode": 1, "worldCamera": {"ref": "cam"}, "sortingOrder": 2, "planeDistance": 4}},
    {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [320, 240], "matchWidthOrHeight": 1}},
    {"type": "CanvasGroup", "fields": {"alpha": 0.5, "blocksRaycasts": false}}],
   "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20], "anchoredPosition": [1, 2]}},
      {"type": "Image", "fields": {"sprite": "Assets/Game/UI/panel.png", "type": 1, "color": [1, 0, 0, 1], "raycastTarget": false,
                                   "material": {"shader": "UI/Default-Advanced", "keywords": ["UI_GREY"], "floats": {"_GlowFactor": 2}}}},
      {"type": "Mask", "fields": {"showMaskGraphic": false}},
      {"type": "VerticalLayoutGroup", "fields": {"padding": [1, 2, 3, 4], "spacing": 5, "childAlignment": 4, "childForceExpandHeight": false}},
      {"type": "ContentSizeFitter", "fields": {"verticalFit": 2}},
      {"type": "Outline", "fields": {"effectDistance": [2, 2], "effectColor": [0, 1, 0, 1]}}],
     "children": [
      {"name": "Row", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "fields": {"preferredHeight": 30, "layoutPriority": 3}},
                                     {"type": "HorizontalLayoutGroup", "fields": {"reverseArrangement": true}}]},
      {"name": "Photo", "components": [{"type": "RectTransform"}, {"type": "RawImage", "fields": {"texture": "assets/game/ui/photo.png", "uvRect": [0, 0, 0.5, 1]}}]},
      {"name": "Grid", "components": [{"type": "RectTransform"}, {"type": "GridLayoutGroup", "fields": {"cellSize": [8, 9], "constraint": 1, "constraintCount": 3}},
                                      {"type": "RectMask2D", "fields": {"padding": [1, 1, 1, 1]}}]},
      {"name": "Missing", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": "Assets/Game/UI/none.png", "type": 3, "fillAmount": 0.5}}]}
     ]}
   ]},
  {"name": "Hero", "components": [
    {"type": "SpriteRenderer", "fields": {"sprite": "assets/game/ui/photo.png", "flipY": true, "sortingOrder": 7}},
    {"type": "PolygonCollider2D", "fields": {"points": [[0, 0], [1, 0], [0, 1]], "offset": [1, 1]}}]}
]})";

TEST_F(UISceneTest, EveryCanvasComponentLoadsFromASceneDocument) {
  ASSERT_NE(bundle, nullptr);
  engine().LoadSceneFromJson("UI", kScene, engine::LoadSceneMode::Single);
  // Loading the same document a second time asks for the missing sprite twice, which gives the
  // count of 1 below its meaning. Both copies of each object now exist under the same name.
  engine().LoadSceneFromJson("Again", kScene, engine::LoadSceneMode::Additive);  // the missing sprite is logged once
  // The scale factor and the layout sizes are worked out during a frame, so they could not be
  // checked straight after loading.
  Frames(1);
  auto* canvas = engine::GameObject::Find("Canvas")->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->renderMode(), engine::RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->worldCamera(), engine::GameObject::Find("Camera")->GetComponent<engine::Camera>());
  EXPECT_EQ(canvas->sortingOrder(), 2);
  // With matchWidthOrHeight at 1 only the heights count: 720 / 240 = 3. The reference width of 320
  // plays no part.
  EXPECT_NEAR(canvas->scaleFactor(), 720.f / 240.f, 1e-4f);  // matched to the screen's height
  EXPECT_FALSE(canvas->gameObject()->GetComponent<engine::CanvasGroup>()->blocksRaycasts());

  engine::GameObject* panel = engine::GameObject::Find("Panel");
  auto* image = panel->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(image->sprite()->border().x, 4);
  EXPECT_EQ(image->type(), engine::Image::Type::Sliced);
  EXPECT_FALSE(image->raycastTarget());
  // The material is described inside the image's own fields, so its keyword and its float have to
  // arrive through the nested object.
  EXPECT_TRUE(image->material()->IsKeywordEnabled("UI_GREY"));
  EXPECT_EQ(image->material()->GetFloat("_GlowFactor"), 2);
  EXPECT_FALSE(panel->GetComponent<engine::Mask>()->showMaskGraphic());
  auto* column = panel->GetComponent<engine::VerticalLayoutGroup>();
  EXPECT_EQ(column->padding(), (engine::RectOffset{1, 2, 3, 4}));
  EXPECT_EQ(column->childAlignment(), engine::TextAnchor::MiddleCenter);
  EXPECT_EQ(panel->GetComponent<engine::Outline>()->effectColor(), (engine::Color{0, 1, 0, 1}));
  // Laid out by the frame: the fitter took the column's preferred height (padding, the row's 30,
  // spacing; the others prefer nothing).
  EXPECT_NEAR(image->rectTransform()->rect().height, 3 + 4 + 30 + 3 * 5, 1e-3f);
  // The fitter changes the height but must leave the position from the document alone.
  EXPECT_VEC2_NEAR(image->rectTransform()->anchoredPosition(), 1, 2);

  auto* raw = engine::GameObject::Find("Photo")->GetComponent<engine::RawImage>();
  ASSERT_NE(raw->texture(), nullptr);
  EXPECT_EQ(raw->texture()->width(), 8);
  EXPECT_EQ(raw->uvRect().width, 0.5f);
  auto* grid = engine::GameObject::Find("Grid")->GetComponent<engine::GridLayoutGroup>();
  EXPECT_EQ(grid->constraint(), engine::GridLayoutGroup::Constraint::FixedColumnCount);
  EXPECT_EQ(engine::GameObject::Find("Grid")->GetComponent<engine::RectMask2D>()->padding().x, 1);
  // A sprite that cannot be found leaves null behind, but the component is still created and its
  // other fields are still read.
  auto* missing = engine::GameObject::Find("Missing")->GetComponent<engine::Image>();
  EXPECT_EQ(missing->sprite(), nullptr);
  EXPECT_EQ(missing->fillAmount(), 0.5f);
  EXPECT_EQ(log_.Count("No loaded bundle holds \"Assets/Game/UI/none.png\""), 1);

  engine::GameObject* hero = engine::GameObject::Find("Hero");
  auto* sprite = hero->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(sprite->sprite(), nullptr);
  EXPECT_TRUE(sprite->flipY);
  EXPECT_EQ(sprite->sortingOrder, 7);
  auto* polygon = hero->GetComponent<engine::PolygonCollider2D>();
  // The offset moves the triangle to (1, 1), (2, 1), (1, 2). Less the offset, (1.2, 1.2) gives 0.2
  // + 0.2 = 0.4, inside the slanted edge where x + y = 1, while (1.8, 1.8) gives 1.6, beyond it.
  // The point (0.2, 0.2) would be a hit if the offset were ignored.
  EXPECT_TRUE(polygon->OverlapPoint({1.2f, 1.2f}));
  EXPECT_FALSE(polygon->OverlapPoint({1.8f, 1.8f}));
  EXPECT_FALSE(polygon->OverlapPoint({0.2f, 0.2f}));
}

TEST_F(UISceneTest, TemplatesInstantiateWithTheirRectsAndGraphics) {
  engine::Canvas* canvas = MakeCanvas();
  // The photo comes from the bundle the fixture loaded, so the template needs no assets of its
  // own. Shadow has no fields here and runs on its defaults.
  engine::Template templ("Badge", nlohmann::json::parse(R"({"name": "Badge", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [30, 10], "pivot": [0, 0]}},
      {"type": "Image", "fields": {"sprite": "assets/game/ui/photo.png", "preserveAspect": true}},
      {"type": "Shadow"}]})"));
  engine::GameObject* badge = engine().Instantiate(templ, canvas->transform());
  ASSERT_NE(badge, nullptr);
  // The cast shows that the object was given a RectTransform and not a plain Transform, which
  // could not hold the size and pivot.
  auto* rt = dynamic_cast<engine::RectTransform*>(badge->transform());
  ASSERT_NE(rt, nullptr);
  EXPECT_VEC2_NEAR(rt->sizeDelta(), 30, 10);
  // The image builds its mesh during the frame, so there is nothing to inspect before it.
  Frames(1);
  const engine::Mesh* mesh = badge->GetComponent<engine::Image>()->canvasRenderer()->mesh();
  ASSERT_NE(mesh, nullptr);
  // Each quad is stored as two triangles with six vertices of their own, so 2 * 6 = 12. The
  // shadow's six come first, which puts it beneath the image.
  EXPECT_EQ(mesh->vertexCount(), 12);  // the quad and its shadow
  // 8 x 4 kept in aspect inside 30 x 10: 20 wide from the pivot at the left; the shadow one unit right.
  EXPECT_NEAR(mesh->vertices[8].x, 20, 1e-4f);
  EXPECT_NEAR(mesh->vertices[2].x, 21, 1e-4f);
}

}  // namespace

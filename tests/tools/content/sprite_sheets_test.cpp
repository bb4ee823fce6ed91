/*
 * Builds small content folders with BuildContent and checks how .sprites sheets turn into sprite
 * assets. The fixture writes two PNG files and a plan with one bundle into a temporary folder; a
 * test adds sheets, builds, and then either loads assets from the resulting bundle or reads the
 * error of the refused build. Source files have to be on disk before the build runs, because the
 * plan names folders and not their contents.
 */
#include "tools/content/sprite_sheets.h"

#include <gtest/gtest.h>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture2d.h"
#include "support/engine_test.h"
#include "support/png.h"
#include "tools/content/content_builder.h"

namespace {

using qvtest::PngOf;
using qvtest::WriteFile;

class SpriteSheetTest : public qvtest::EngineTest {
 protected:
  SpriteSheetTest() {
    plan.sourceRoot = temp_ / "src";
    plan.outputDir = temp_ / "out";
    plan.bundles = {{"ui", "UI", {}}};
    WriteFile(plan.sourceRoot / "UI/atlas.png", PngOf(32, 16));
    WriteFile(plan.sourceRoot / "UI/icon.png", PngOf(6, 4));
  }
  // A failed build is reported with EXPECT, since ASSERT cannot be used in a function that returns
  // a value. The caller gets null in that case and has to stop on it before loading anything.
  engine::AssetBundle* Build() {
    qvcontent::BuildResult r = qvcontent::BuildContent(plan);
    EXPECT_TRUE(r.ok) << r.error;
    return r.ok ? engine::AssetBundle::LoadFromFile((plan.outputDir / "ui").string()) : nullptr;
  }
  qvcontent::BuildPlan plan;
};

TEST_F(SpriteSheetTest, SheetsBecomeSpritesOfTheirTextureAndEveryTextureLoadsAsASprite) {
  // Button takes the scale of the sheet, 50, while dot overrides it with 10. Rects are in pixels
  // of the 32 by 16 texture, but a pivot is given as a fraction of its rect.
  WriteFile(plan.sourceRoot / "UI/atlas.sprites", R"({"pixelsPerUnit": 50, "sprites": [
      {"name": "Button", "rect": [0, 0, 16, 16], "border": [4, 4, 4, 4]},
      {"name": "dot", "rect": [16, 8, 8, 8], "pivot": [0, 1], "pixelsPerUnit": 10}]})");
  WriteFile(plan.sourceRoot / "UI/panel.png", PngOf(12, 12));
  // Without a sprites list the sheet describes a single sprite, named after the file:
  // panel.sprite.
  WriteFile(plan.sourceRoot / "UI/panel.sprites", R"({"border": [3, 3, 3, 3]})");
  engine::AssetBundle* bundle = Build();
  ASSERT_NE(bundle, nullptr);
  // Asset names are listed in lower case and lookups ignore case, so UI/Button.sprite finds
  // ui/button.sprite, yet name() keeps the capital B of the sheet.
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"ui/atlas.png", "ui/button.sprite", "ui/dot.sprite",
                                                                  "ui/icon.png", "ui/panel.png", "ui/panel.sprite"}));
  auto* button = bundle->LoadAsset<engine::Sprite>("UI/Button.sprite");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->name(), "Button");
  EXPECT_EQ(button->rect(), (engine::Rect{0, 0, 16, 16}));
  EXPECT_EQ(button->pixelsPerUnit(), 50);
  EXPECT_EQ(button->border().x, 4);
  auto* dot = bundle->LoadAsset<engine::Sprite>("ui/dot.sprite");
  ASSERT_NE(dot, nullptr);
  // The pivot reads back in pixels: 1 times the rect height of 8.
  EXPECT_EQ(dot->pivot().y, 8);
  EXPECT_EQ(dot->pixelsPerUnit(), 10);
  EXPECT_EQ(dot->texture(), button->texture());  // one texture for the sheet
  EXPECT_EQ(dot->texture(), bundle->LoadAsset<engine::Texture2D>("ui/atlas.png"));
  // The rect as fractions of the texture: 16/32, 8/16, 8/32 and 8/16.
  EXPECT_EQ(dot->uvRect(), (engine::Rect{0.5f, 0.5f, 0.25f, 0.5f}));

  // A texture loaded as a sprite: its own record when it has one, else the whole of it.
  auto* panel = bundle->LoadAsset<engine::Sprite>("ui/panel.png");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->border().w, 3);
  // Loading again gives the same object, not a second sprite.
  EXPECT_EQ(bundle->LoadAsset<engine::Sprite>("ui/panel.png"), panel);
  auto* icon = bundle->LoadAsset<engine::Sprite>("ui/icon.png");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->rect(), (engine::Rect{0, 0, 6, 4}));
  // With no sheet the pivot lies midway across the texture: half of the width 6.
  EXPECT_EQ(icon->pivot().x, 3);
  EXPECT_NE(bundle->LoadAsset<engine::Texture2D>("ui/icon.png"), nullptr);  // still a texture too
  EXPECT_EQ(engine::AssetBundle::FindInLoadedBundles("UI/Icon.png", engine::AssetType::Of<engine::Sprite>()), icon);
}

TEST_F(SpriteSheetTest, SheetsThatDoNotFitTheirTextureFailTheBuild) {
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    const char* error;
  };
  // The rect case ends at x = 20 + 16 = 36 in a texture 32 wide, and the border case needs 5 + 5 =
  // 10 of 8 pixels. The names a and A clash because asset names are lower-cased.
  const Case cases[] = {
      {"no texture", "UI/lonely.sprites", R"({})", "no texture of the same name"},
      {"not JSON", "UI/atlas.sprites", "{", "UI/atlas.sprites"},
      {"rect outside", "UI/atlas.sprites", R"({"sprites": [{"name": "a", "rect": [20, 0, 16, 16]}]})",
       "outside the texture"},
      {"border too wide", "UI/atlas.sprites",
       R"({"sprites": [{"name": "a", "rect": [0, 0, 8, 8], "border": [5, 0, 5, 0]}]})", "border does not fit"},
      {"repeated name", "UI/atlas.sprites", R"({"sprites": [{"name": "a"}, {"name": "A"}]})", "unique"},
      {"bad scale", "UI/atlas.sprites", R"({"pixelsPerUnit": 0})", "pixelsPerUnit must be positive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A sheet left over from the case before could fail the build for its own reason, so the
    // folder is emptied first.
    std::filesystem::remove_all(plan.sourceRoot / "UI");
    WriteFile(plan.sourceRoot / "UI/atlas.png", PngOf(32, 16));
    WriteFile(plan.sourceRoot / c.file, c.text);
    qvcontent::BuildResult r = qvcontent::BuildContent(plan);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

}  // namespace

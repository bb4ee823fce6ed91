/*
 * Checks components that put one value out of a list, picked by index or by name, onto a graphic
 * of their own object: a sprite, colour, font, material or gradient. The tests add the target
 * component first and the switcher after it, then compare what the target shows with the
 * switcher's current index. Stepping wraps from the last value to the first, and an index outside
 * the list leaves the shown value and the index as they were. The last test covers shortcuts that
 * find a component or add it.
 */
#include "ui/widgets/ui_switchers.h"

#include <memory>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/assets/texture2d.h"
#include "engine/core/gameobject.h"
#include "support/engine_test.h"
#include "ui/widgets/ui_extension_method.h"

namespace {

using engine::GameObject;
using namespace qv::QuorvanUI;

class SwitchersTest : public qvtest::EngineTest {
 protected:
  // The asset store adopts the texture, while the sprite gets its name separately, since the
  // search by name in the image test depends on it.
  engine::Sprite* MakeSprite(const std::string& name, int size) {
    auto* texture = engine::AssetStore::Current().Adopt(std::make_unique<engine::Texture2D>(name, size, size));
    engine::Sprite* sprite =
        engine::Sprite::Create(texture, engine::Rect{0, 0, float(size), float(size)}, {0.5f, 0.5f});
    sprite->set_name(name);
    return sprite;
  }
  GameObject* go = GameObject::Create("switch");
};

TEST_F(SwitchersTest, TheImageSwitcherShowsListedSpritesAndRefusesOtherIndices) {
  auto* image = go->AddComponent<engine::Image>();
  auto* sw = go->AddComponent<UIImageSwitcher>();
  // Two sprites share the name "b" but differ in size, so a search by name has to choose between
  // index 1 and index 2.
  for (auto [name, size] : {std::pair{"a", 2}, {"b", 3}, {"b", 4}}) sw->_sprites.emplace_back(MakeSprite(name, size));
  sw->nativeSize = true;
  sw->set_currentIndex(2);
  EXPECT_EQ(image->sprite(), sw->_sprites[2].get());
  EXPECT_EQ(sw->currentIndex(), 2);
  // One index just past the end of the three sprites and one below zero: both bounds are checked.
  for (int bad : {3, -1}) sw->set_currentIndex(bad);
  EXPECT_EQ(sw->currentIndex(), 2);
  EXPECT_EQ(image->sprite(), sw->_sprites[2].get());
  EXPECT_TRUE(log_.Contains("ImageSwitcher index out of range:switch"));
  sw->AutoSwitchImage();
  EXPECT_EQ(sw->currentIndex(), 0);  // from the last back to the first
  EXPECT_TRUE(sw->SetImageByName("b"));
  EXPECT_EQ(sw->currentIndex(), 1);  // the first of that name
  EXPECT_TRUE(sw->ContainsImage("a"));
  EXPECT_FALSE(sw->SetImageByName("z"));
  EXPECT_TRUE(log_.Contains("cannot find image by name: z"));
  EXPECT_EQ(sw->currentIndex(), 1);
}

TEST_F(SwitchersTest, ColourSwitchersStepCyclicallyAndLeaveBadIndicesAlone) {
  auto* text = go->AddComponent<engine::Text>();
  auto* sw = go->AddComponent<UITextColorSwitcher>();
  const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  sw->_colors = {red, green, blue};
  // The index starts at 0 (red), so the first step shows index 1, green; the next two go over blue
  // back to red.
  sw->AutoSwitchColor();
  EXPECT_EQ(text->color(), green);
  sw->AutoSwitchColor();
  sw->AutoSwitchColor();
  EXPECT_EQ(text->color(), red);
  sw->SetColorByIndex(7);
  EXPECT_EQ(sw->currentIndex(), 0);
  EXPECT_EQ(text->color(), red);
  // The list may be replaced at run time. With one colour a step computes index 0 again instead of
  // running past the end.
  sw->_colors = {blue};
  sw->SetColorByIndex(0);
  sw->AutoSwitchColor();  // one colour: always index 0
  EXPECT_EQ(sw->currentIndex(), 0);
  sw->_colors.clear();
  sw->AutoSwitchColor();  // nothing to step over: logged, unchanged
  EXPECT_EQ(text->color(), blue);
  EXPECT_TRUE(log_.Contains("ColorSwitcher index out of range: 0 of 0 on switch"));

  auto* imageSwitch = GameObject::Create("no image")->AddComponent<UIImageColorSwitcher>();
  // Without an Image on the object the index still moves to 1; the log is the sign that nothing
  // was coloured.
  imageSwitch->SetColorByIndex(1);
  EXPECT_EQ(imageSwitch->currentIndex(), 1);
  EXPECT_TRUE(log_.Contains("No Component Image find!"));
}

TEST_F(SwitchersTest, TheFontSwitcherAndTheMaterialSwitcherPickListedValues) {
  auto* text = go->AddComponent<engine::Text>();
  auto* fonts = go->AddComponent<UITextFontSwitcher>();
  engine::Font* standard = text->font();
  // A null font is a valid list entry for stepping: the index moves onto it and then wraps to the
  // standard font.
  fonts->_fonts = {standard, nullptr};
  fonts->AutoSwitchFont();
  EXPECT_EQ(fonts->currentIndex(), 1);
  fonts->AutoSwitchFont();
  EXPECT_EQ(text->font(), standard);
  // An empty list must not break the wrap-around; the index stays 0.
  fonts->_fonts.clear();
  fonts->AutoSwitchFont();
  EXPECT_EQ(fonts->currentIndex(), 0);

  auto* materials = go->AddComponent<UIMaterialSwitcher>();
  auto* glow = engine::AssetStore::Current().Adopt(std::make_unique<engine::Material>("glow", "UI/Default"));
  // The null entry stands before the wanted one, so the search has to log it and go on to reach
  // "glow".
  materials->_materials = {nullptr, glow};
  materials->ToMaterial("glow");
  EXPECT_EQ(text->material(), glow);
  EXPECT_TRUE(log_.Contains("Material is null"));
  // An unknown name keeps the material that is set, unlike ToNull below, which takes it off.
  materials->ToMaterial("missing");
  EXPECT_EQ(text->material(), glow);
  materials->ToNull();
  EXPECT_NE(text->material(), glow);
}

}  // namespace

namespace {

TEST_F(SwitchersTest, TheGradientSwitcherChangesTheSidesWhoseListsReachTheIndex) {
  go->AddComponent<engine::Text>();
  auto* gradient = go->AddComponent<UIColorGradient>();
  auto* sw = go->AddComponent<UITextGradientSwitcher>();
  const engine::Color c0{0.1f, 0, 0, 1}, c1{0.2f, 0, 0, 1}, c2{0.3f, 0, 0, 1}, c3{0.4f, 0, 0, 1};
  // The lists have 4, 2 and 3 colours and the bottom one is not filled. Index 2 therefore reaches
  // left and top, while right and bottom keep their white.
  sw->colorsLeft = {c0, c1, c2, c3};
  sw->colorsRight = {c0, c1};
  sw->colorsTop = {c0, c1, c2};
  sw->SetColorByIndex(2);
  EXPECT_EQ(gradient->colorLeft(), c2);
  EXPECT_EQ(gradient->colorRight(), engine::Color::white());  // too short: unchanged
  EXPECT_EQ(gradient->colorTop(), c2);
  EXPECT_EQ(gradient->colorBottom(), engine::Color::white());
  sw->AutoSwitchColor();
  EXPECT_EQ(gradient->colorLeft(), c3);
  // Stepping wraps at the longest list: from index 3 the next would be 4, which equals the left
  // list's size, so it becomes 0, and there the right side changes too.
  sw->AutoSwitchColor();
  EXPECT_EQ(sw->currentIndex(), 0);
  EXPECT_EQ(gradient->colorRight(), c0);
  // Index 9 lies beyond the longest list, so the current index is kept.
  sw->SetColorByIndex(9);
  EXPECT_EQ(sw->currentIndex(), 0);
  auto* lone = GameObject::Create("lone")->AddComponent<UITextGradientSwitcher>();
  lone->SetColorByIndex(1);
  EXPECT_TRUE(log_.Contains("No Component UIColorGradient find!"));
}

}  // namespace

namespace {

TEST_F(SwitchersTest, TheGradientAndDragShortcutsAddTheirComponentOnce) {
  auto* text = go->AddComponent<engine::Text>();
  UIColorGradient* gradient = UIExtensionMethod::GetColorGradient(text);
  ASSERT_NE(gradient, nullptr);
  EXPECT_EQ(UIExtensionMethod::GetColorGradient(text), gradient);
  // The cast selects the Image overload, since a bare nullptr would not say which graphic is
  // meant; a null graphic gives null.
  EXPECT_EQ(UIExtensionMethod::GetColorGradient(static_cast<engine::Image*>(nullptr)), nullptr);
  qv::UIDragEvent* drag = UIExtensionMethod::GetDragTouch(text);
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(UIExtensionMethod::GetDragTouch(text), drag);
  EXPECT_EQ(UIExtensionMethod::GetDragTouch(static_cast<engine::Image*>(nullptr)), nullptr);
  auto* image = GameObject::Create("icon")->AddComponent<engine::Image>();
  EXPECT_NE(UIExtensionMethod::GetColorGradient(image), nullptr);
}

}  // namespace

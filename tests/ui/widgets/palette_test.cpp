/*
 * Checks that colours can be looked up by name through one shared, enabled palette. Make fills a
 * palette asset's parallel lists of names and colours, and the tests enable it by hand, since the
 * static lookups throw until a palette is active. The last test follows the same lookup from a
 * picker component to the image on its object.
 */
#include "ui/widgets/palette.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/ui/images/image.h"
#include "support/engine_test.h"

namespace {

using qv::Palette;

class PaletteTest : public qvtest::EngineTest {
 protected:
  Palette* Make(std::vector<std::string> keys, std::vector<engine::Color> colors) {
    auto* palette = engine::NewAsset<Palette>();
    palette->_keys = std::move(keys);
    palette->_colors = std::move(colors);
    // The lists are assigned directly, so the deserialization hook has to be run by hand before
    // the palette is enabled.
    palette->OnAfterDeserialize();
    return palette;
  }
  const engine::Color red{1, 0, 0, 0.2f};
};

TEST_F(PaletteTest, PicksByNameOnceAPaletteIsEnabled) {
  EXPECT_THROW(Palette::Pick("red"), std::runtime_error);
  Palette* palette = Make({"red", "sky"}, {red, {0.5f, 0.75f, 1, 1}});
  palette->OnEnable();
  EXPECT_EQ(Palette::Pick("red"), red);
  EXPECT_EQ(Palette::PickHex("red"), "FF0000");  // alpha left out
  // 0.5 * 255 = 127.5 gives 80 (128) and 0.75 * 255 = 191.25 gives BF (191).
  EXPECT_EQ(Palette::PickHex("sky"), "80BFFF");
  try {
    Palette::Pick("blue");
    ADD_FAILURE() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Can not find color with name = blue");
  }
  palette->set_Item("blue", {0, 0, 1, 1});
  EXPECT_EQ(Palette::PickHex("blue"), "0000FF");
  // A colour set at run time can be picked but does not join this list of names.
  EXPECT_EQ(Palette::colorKeys(), (std::vector<std::string>{"red", "sky"}));
  EXPECT_THROW(palette->get_Item("green"), std::out_of_range);
}

TEST_F(PaletteTest, TheFirstPaletteStaysActiveUntilItGoes) {
  Palette* first = Make({"c"}, {red});
  Palette* second = Make({"c"}, {{0, 1, 0, 1}});
  first->OnEnable();
  second->OnEnable();
  EXPECT_TRUE(log_.Contains("Already has Palette instance. Ingore"));
  EXPECT_EQ(&Palette::Instance(), first);
  engine::DestroyImmediate(first);
  // The second palette is still alive, but having been refused it does not move up.
  EXPECT_THROW(Palette::Instance(), std::runtime_error);  // nothing left behind
}

TEST_F(PaletteTest, LoadErrorsAreLoggedAndLeftOut) {
  // Three names for two colours: the second "a" repeats a name, and "b" at index 2 has no colour.
  Palette* palette = Make({"a", "a", "b"}, {red, {0, 1, 0, 1}});
  palette->OnEnable();
  EXPECT_EQ(Palette::Pick("a"), red);
  EXPECT_THROW(Palette::Pick("b"), std::out_of_range);
  EXPECT_TRUE(log_.Contains("colour name a given twice"));
  EXPECT_TRUE(log_.Contains("no colour for b"));
}

TEST_F(PaletteTest, APickerColoursItsGraphicWhenItStarts) {
  Make({"red"}, {red})->OnEnable();
  engine::GameObject* go = engine::GameObject::Create("picked");
  auto* image = go->AddComponent<engine::Image>();
  auto* picker = go->AddComponent<qv::PaletteColorPicker>();
  picker->_colorName = "red";
  Frames(1);
  EXPECT_EQ(image->color(), red);
  EXPECT_THROW(picker->set_colorName("none"), std::out_of_range);
  // The failed lookup leaves the graphic as it was.
  EXPECT_EQ(image->color(), red);
}

}  // namespace

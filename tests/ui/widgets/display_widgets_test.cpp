// The touch feedback follows the primary pointer's presses; the text colour switch restores
// the colour its text had when it was added; the package switcher fires one selector.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/ui/text/component/text.h"
#include "ui/widgets/ui_package_switcher.h"
#include "ui/widgets/ui_screen_click.h"
#include "ui/widgets/ui_text_switch_color.h"
#include "widgets_test.h"

namespace {

using DisplayWidgetsTest = widgetstest::WidgetsTest;

// Init is called twice on purpose. The first call finds no component and must leave nothing behind
// for one added later, so the settings only stick on the second call.
TEST_F(DisplayWidgetsTest, TheClickEffectIsConfiguredOnlyOnceItExistsAndMovesUnderEachPress) {
  qv::UIScreenClick::Init("fx/tap", "Tap");
  EXPECT_EQ(qv::UIScreenClick::INSTANCE(), nullptr);
  auto* click = MakeRect("Click", canvas_->transform(), {10, 10})->gameObject()->AddComponent<qv::UIScreenClick>();
  EXPECT_EQ(click->spinePath, "");
  qv::UIScreenClick::Init("fx/tap", "Tap");
  EXPECT_EQ(qv::UIScreenClick::INSTANCE(), click);
  EXPECT_EQ(click->spinePath, "fx/tap");
  EXPECT_EQ(click->animationName, "Tap");
  Gesture({{30, 40}, {30, 40}});
  EXPECT_VEC3_NEAR(click->clickPos(), 30, 40, 0);
  // The effect is a direct child of the canvas, so the expected local position is the pressed
  // point taken through the canvas's own inverse transform.
  const engine::Vector3 local = canvas_->transform()->InverseTransformPoint({30, 40, 0});
  EXPECT_VEC3_NEAR(click->transform()->localPosition, local.x, local.y, local.z);
  engine::DestroyImmediate(click->gameObject());
  EXPECT_EQ(qv::UIScreenClick::INSTANCE(), nullptr);
}

TEST_F(DisplayWidgetsTest, TheColourSwitchRestoresTheColourCapturedWhenItWasAdded) {
  auto* text = MakeRect("Label", canvas_->transform())->gameObject()->AddComponent<engine::Text>();
  text->set_color({0, 1, 0, 1});
  auto* colours = text->gameObject()->AddComponent<qv::UITextSwitchColor>();
  // Blue is set after the component captured green, so a restore that returned blue would mean the
  // capture happened too late.
  text->set_color({0, 0, 1, 1});
  colours->RestoreColor();
  EXPECT_EQ(text->color(), (engine::Color{0, 1, 0, 1}));
  colours->ChangeColor({1, 0, 0, 1});
  EXPECT_EQ(text->color(), (engine::Color{1, 0, 0, 1}));
  // A second restore shows that the captured colour is neither used up nor overwritten by
  // ChangeColor.
  colours->RestoreColor();
  EXPECT_EQ(text->color(), (engine::Color{0, 1, 0, 1}));
}

TEST_F(DisplayWidgetsTest, ThePackageSwitcherFiresTheFirstSelectorTheIdentifierContains) {
  for (const auto& [identifier, expected] : {std::pair{"com.a.game", "a"}, std::pair{"com.b.game", "any"}}) {
    engine().mutable_app().identifier = identifier;
    std::string fired;
    engine::GameObject* go = engine().CreateGameObject("Switcher");
    // The object stays inactive while its selectors are filled in, because the switcher does its
    // work on activation and would otherwise see an empty list.
    go->SetActive(false);
    auto* switcher = go->AddComponent<qv::UIPackageSwitcher>();
    switcher->selectorList.resize(2);
    switcher->selectorList[0].packageID = "com.a";
    switcher->selectorList[0].selectEvent().AddListener([&fired] { fired += "a"; });
    // This selector keeps its default packageID and serves as the catch-all. "com.a.game" contains
    // "com.a" and stops at the first selector, giving "a" and not "aany"; "com.b.game" does not
    // contain it and falls through to this one.
    switcher->selectorList[1].selectEvent().AddListener([&fired] { fired += "any"; });
    go->SetActive(true);
    EXPECT_EQ(fired, expected) << identifier;
  }
}

}  // namespace

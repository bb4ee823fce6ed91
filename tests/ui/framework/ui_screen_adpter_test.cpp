/*
 * Runs a screen adapter on a small rectangle and checks how the rectangle's size, scale and
 * position change with the shape of the screen. Adapt sets the screen size, builds an inactive
 * panel, lets the caller fill in the adapter's fields, and then activates the panel. The
 * adaptation happens on activation, so the fields and the listener have to be set before it. The
 * table of device offsets is static and outlives a single adapter, so in the device test each
 * Adapt call builds on the entries left by earlier ones.
 */
#include "ui/framework/ui_screen_adpter.h"

#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/ui/rect/rect_transform.h"
#include "support/engine_test.h"

namespace {

using engine::RectTransform;
using qv::UIScreenAdpter;

class UIScreenAdpterTest : public qvtest::EngineTest {
 protected:
  // The rectangle as read back after activation, with x starting from 10. The last field tells
  // whether the width listener was called.
  struct Result {
    float width, height, scaleX, scaleY, x;
    bool widened;
  };
  // An adapter made on a 200 x 100 rectangle at x = 10 of a screen of that size, configured by `setup`.
  template <class F>
  Result Adapt(int screenWidth, int screenHeight, F&& setup) {
    engine().mutable_app().screenWidth = screenWidth;
    engine().mutable_app().screenHeight = screenHeight;
    engine::GameObject* go = engine().CreateGameObject("Panel");
    go->SetActive(false);  // configured before it is created for real
    auto* rect = go->AddComponent<RectTransform>();
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 200);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 100);
    rect->localPosition.x = 10;
    auto* adapter = go->AddComponent<UIScreenAdpter>();
    // Stays false unless the adapter widens the rectangle; scaling and shifting do not call the
    // listener.
    bool widened = false;
    adapter->SetAutoWidthListener([&widened] { widened = true; });
    setup(*adapter);
    go->SetActive(true);
    return {rect->rect().width, rect->rect().height,   rect->localScale.x,
            rect->localScale.y, rect->localPosition.x, widened};
  }
};

TEST_F(UIScreenAdpterTest, WiderScreensScaleWidenOrShiftTheRectangle) {
  struct Case {
    const char* what;
    int screenWidth, screenHeight;
    bool autoWidth, widthAutoScale, sameScale;
    float xAdapterOffset;
    Result expected;
  };
  // Against a 1920 x 1080 reference, the screen is 420 wider, so a shift is 420 / 2 = 210 and a
  // widened width is 200 * 1.21875 = 243.75.
  const float f = 2340.0f / 1920.0f;  // 1.21875
  // Where the offset is not zero only its sign matters here: 5 moves as far as 1, and -5 as far
  // the other way. The last two rows turn every option on to show that a screen no wider than 16:9
  // switches them all off.
  const Case cases[] = {
      {"a 19.5:9 screen shifts right by half the extra width",
       2340,
       1080,
       false,
       false,
       false,
       1,
       {200, 100, 1, 1, 10 + 210, false}},
      {"a negative offset shifts the same distance left",
       2340,
       1080,
       false,
       false,
       false,
       -5,
       {200, 100, 1, 1, 10 - 210, false}},
      {"a positive offset of 5 shifts like 1", 2340, 1080, false, false, false, 5, {200, 100, 1, 1, 10 + 210, false}},
      {"scaling changes the x scale only", 2340, 1080, false, true, false, 0, {200, 100, f, 1, 10, false}},
      {"scaling both axes", 2340, 1080, false, true, true, 0, {200, 100, f, f, 10, false}},
      {"scaling wins over widening", 2340, 1080, true, true, false, 0, {200, 100, f, 1, 10, false}},
      {"widening the width only, and telling the listener",
       2340,
       1080,
       true,
       false,
       false,
       0,
       {200 * f, 100, 1, 1, 10, true}},
      {"widening both sides", 2340, 1080, true, false, true, 0, {200 * f, 100 * f, 1, 1, 10, true}},
      {"a 16:9 screen changes nothing", 1920, 1080, true, true, true, 1, {200, 100, 1, 1, 10, false}},
      {"a 4:3 screen changes nothing", 1440, 1080, true, true, true, 1, {200, 100, 1, 1, 10, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row sets all four options, so none of them depends on the adapter's defaults.
    const Result r = Adapt(c.screenWidth, c.screenHeight, [&](UIScreenAdpter& a) {
      a.AutoWidth = c.autoWidth;
      a.WidthAutoScale = c.widthAutoScale;
      a.WHSameScale = c.sameScale;
      a.XAdapterOffset = c.xAdapterOffset;
    });
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
    EXPECT_FLOAT_EQ(r.scaleX, c.expected.scaleX);
    EXPECT_FLOAT_EQ(r.scaleY, c.expected.scaleY);
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.widened, c.expected.widened);
  }
}

TEST_F(UIScreenAdpterTest, AZeroReferenceSizeTakesTheRectangleOrTheDefault) {
  // Without a shift the rectangle is its own reference: 200 x 100 on a 300 x 100 screen.
  Result r = Adapt(300, 100, [](UIScreenAdpter& a) {
    a.Width = 0;
    a.Height = 0;
    a.AutoWidth = true;
  });
  // The screen is 300 / 200 = 1.5 times as wide as the reference at the same height, so the width
  // becomes 200 * 1.5 = 300.
  EXPECT_FLOAT_EQ(r.width, 300);
  // With a shift the reference is 1920 x 1080.
  r = Adapt(2340, 1080, [](UIScreenAdpter& a) {
    a.Width = 0;
    a.Height = 0;
    a.XAdapterOffset = 1;
  });
  // The extra width is 2340 - 1920 = 420, half of which is the shift. The rectangle's own 200 x
  // 100 is not used as the reference here.
  EXPECT_FLOAT_EQ(r.x, 10 + 210);
}

TEST_F(UIScreenAdpterTest, TheDeviceTableChoosesTheFirstMatchingPositiveOffset) {
  engine().mutable_app().deviceModel = "Vendor Phone X2 Pro";
  // Returns how far the rectangle moved from its start at x = 10. The plain shift is 210, and the
  // offset chosen from the table is taken off it.
  const auto shiftWith = [&](std::vector<std::string> entries) {
    return Adapt(2340, 1080,
                 [&](UIScreenAdpter& a) {
                   a.XAdapterOffset = 1;
                   a.SpecialMobileXAdapterOffset = entries;
                 })
               .x -
           10;
  };
  // A model mapped to 0 or below is never chosen; entries that are not "key|offset" are passed over.
  EXPECT_FLOAT_EQ(shiftWith({"Phone|0", "X2|-4", "broken", "a|b|c", "Pro|30"}), 210 - 30);
  // "Phone" and "X2" are both in the model name, but their offsets are not positive, so "Pro" with
  // 30 is the first that counts and the shift is 180.
  EXPECT_EQ(UIScreenAdpter::XOffset(), 30);
  // A later entry for the same model holds; "Phone" now comes first in the table.
  EXPECT_FLOAT_EQ(shiftWith({"Phone|0", "Phone|12"}), 210 - 12);
  // Entries that change nothing leave the chosen offset; the static add does not choose again.
  UIScreenAdpter::AddSpecialMobileXAdapter("Vendor", 99);
  // "Vendor" with 99 also matches the model by now, yet the shift stays at 210 - 12 = 198.
  EXPECT_FLOAT_EQ(shiftWith({"Phone|12"}), 210 - 12);
  // The table keeps the order in which keys were first added. "Phone" stays in front although its
  // value changed from 0 to 12, and the malformed entries left nothing behind.
  EXPECT_THAT(UIScreenAdpter::AllSpecialMobileXAdapterOffset(),
              testing::ElementsAre(testing::Pair("Phone", 12), testing::Pair("X2", -4), testing::Pair("Pro", 30),
                                   testing::Pair("Vendor", 99)));
}

TEST_F(UIScreenAdpterTest, AnOffsetThatIsNoIntegerStopsTheAdaptation) {
  const Result r = Adapt(2340, 1080, [](UIScreenAdpter& a) {
    a.XAdapterOffset = 1;
    // The value has to be a whole number to its last character; "12px" is not read as 12.
    a.SpecialMobileXAdapterOffset = {"Phone|12px"};
  });
  // Not even the plain shift of 210 is applied: the rectangle stays where it was and the error
  // goes to the log.
  EXPECT_FLOAT_EQ(r.x, 10);
  EXPECT_TRUE(log_.Contains("not a decimal integer"));
}

}  // namespace

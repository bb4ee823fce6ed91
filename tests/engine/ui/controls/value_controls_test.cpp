// Sliders and scrollbars: their value rules, what they show, and pointer input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "controls_test.h"
#include "engine/ui/controls/scrollbar.h"
#include "engine/ui/controls/slider.h"

namespace {

using engine::Scrollbar;
using engine::Slider;
using engine::Vector2;

using ValueControlsTest = uitest::ControlsTest;

// Covers clamping at both ends, rounding to whole numbers (3.4 becomes 3, 3.6 becomes 4,
// normalised 3 / 10 and 4 / 10) and an empty range: with both limits at 2 the normalised value is
// 0, where a plain (2 - 2) / (2 - 2) would give NaN.
TEST_F(ValueControlsTest, SliderValuesKeepToTheirRange) {
  struct Case {
    float min, max;
    bool whole;
    float set;
    float value, normalized;
  };
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f, 0.25f}, {0, 10, true, 3.4f, 3, 0.3f}, {0, 10, true, 3.6f, 4, 0.4f},
      {0, 10, false, 12, 10, 1},          {-5, 5, false, -9, -5, 0},    {2, 2, false, 7, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    Slider* s = MakeSlider();
    // Limits go in before the value, which is held to the range in force when it is set: 12 set on
    // the initial range of 0 to 1 would end as 1, not 10. In the last case the minimum is briefly
    // above the maximum between these two calls.
    s->set_minValue(c.min);
    s->set_maxValue(c.max);
    s->set_wholeNumbers(c.whole);
    s->set_value(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.value);
    EXPECT_FLOAT_EQ(s->normalizedValue(), c.normalized);
    engine::DestroyImmediate(s->gameObject());
  }
  Slider* s = MakeSlider();
  s->set_maxValue(4);
  s->set_normalizedValue(0.5f);
  EXPECT_FLOAT_EQ(s->value(), 2);
  // NaN passes through ordinary range comparisons, so it needs a check of its own; the old value
  // stays and a message is logged.
  s->set_value(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(s->value(), 2);
  EXPECT_TRUE(log_.Contains("Slider \"Slider\": a value that is no finite number was refused"));
}

TEST_F(ValueControlsTest, SliderAnnouncesChangesAlsoWhenCodeSetsThem) {
  Slider* s = MakeSlider();
  std::vector<float> seen;
  s->onValueChanged().AddListener([&](float v) { seen.push_back(v); });
  s->set_value(0.5f);
  s->set_value(0.5f);  // unchanged: nothing
  // This moves the value off 0.5 without an entry in the list, so the next call is a change from
  // 0.7 to 1 and is announced with the clamped value.
  s->SetValueWithoutNotify(0.7f);
  s->set_value(2);  // clamped to 1
  EXPECT_THAT(seen, ::testing::ElementsAre(0.5f, 1.f));
  EXPECT_FLOAT_EQ(s->value(), 1);

  // A handler that keeps changing the value ends after a bounded number of announcements.
  s->onValueChanged().AddListener([&](float v) { s->set_value(1 - v); });
  // The first listener is still attached and does the counting, while the second bounces the value
  // between 0 and 1.
  seen.clear();
  s->set_value(0);
  EXPECT_EQ(seen.size(), static_cast<size_t>(engine::NestedAnnouncements::kMaxDepth));
  EXPECT_TRUE(log_.Contains("nested value-changed handlers"));
}

// What the fill and handle anchors show for the value 0.25, per direction.
TEST_F(ValueControlsTest, TheFillAndHandleFollowTheDirection) {
  // The reversed directions mirror the value, 1 - 0.25 = 0.75: the fill then runs from 0.75 to 1,
  // and the handle sits at the fill's moving edge.
  struct Case {
    Slider::Direction direction;
    Vector2 fillMin, fillMax, handle;
  };
  const Case cases[] = {
      {Slider::Direction::LeftToRight, {0, 0}, {0.25f, 1}, {0.25f, 0}},
      {Slider::Direction::RightToLeft, {0.75f, 0}, {1, 1}, {0.75f, 0}},
      {Slider::Direction::BottomToTop, {0, 0}, {1, 0.25f}, {0, 0.25f}},
      {Slider::Direction::TopToBottom, {0, 0.75f}, {1, 1}, {0, 0.75f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    Slider* s = MakeSlider();
    s->set_direction(c.direction);
    s->set_value(0.25f);
    EXPECT_VEC2_NEAR(s->fillRect()->anchorMin(), c.fillMin.x, c.fillMin.y);
    EXPECT_VEC2_NEAR(s->fillRect()->anchorMax(), c.fillMax.x, c.fillMax.y);
    EXPECT_VEC2_NEAR(s->handleRect()->anchorMin(), c.handle.x, c.handle.y);
    engine::DestroyImmediate(s->gameObject());
  }
}

TEST_F(ValueControlsTest, ASliderFollowsThePressAndTheDrag) {
  Slider* s = MakeSlider();  // x 50 to 150 on the screen
  std::vector<float> seen;
  s->onValueChanged().AddListener([&](float v) { seen.push_back(v); });
  // It drags at once (no threshold), and past its ends the value stays in range.
  Gesture({{75, 100}, {76, 100}, {125, 100}, {400, 100}, {400, 100}});
  // The value is the distance along the track, (75 - 50) / 100 = 0.25. The single unit to x 76
  // already counts, x 400 is clamped to 1, and the release at the same point adds no entry.
  EXPECT_THAT(seen, ::testing::ElementsAre(0.25f, 0.26f, 0.75f, 1.f));
  s->set_direction(Slider::Direction::RightToLeft);
  Gesture({{60, 100}, {60, 100}});
  // Mirrored: x 60 is 0.1 from the left end, so 0.9 from the right one.
  EXPECT_NEAR(s->value(), 0.9f, 1e-5);
  s->set_interactable(false);
  // At the middle of the track this press would give 0.5 if the slider still listened.
  Gesture({{100, 100}, {100, 100}});
  EXPECT_NEAR(s->value(), 0.9f, 1e-5);
}

TEST_F(ValueControlsTest, ScrollbarValuesKeepToTheirStepsAndTheHandleShowsThem) {
  struct Case {
    int steps;
    float set, value;
  };
  // With n steps the value snaps to multiples of 1 / (n - 1). For 5 steps, 0.3 * 4 = 1.2 rounds to
  // 1 and gives 0.25, while 0.4 * 4 = 1.6 rounds to 2 and gives 0.5. Zero steps leaves the value
  // continuous, and it is clamped to 0 to 1.
  const Case cases[] = {{0, 0.3f, 0.3f}, {5, 0.3f, 0.25f}, {5, 0.4f, 0.5f}, {2, 0.49f, 0}, {0, -1, 0}, {0, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    Scrollbar* bar = MakeScrollbar();
    bar->set_numberOfSteps(c.steps);
    bar->set_value(c.set);
    EXPECT_FLOAT_EQ(bar->value(), c.value);
    engine::DestroyImmediate(bar->gameObject());
  }
  Scrollbar* bar = MakeScrollbar();
  bar->set_size(0.5f);
  bar->set_value(0.5f);
  // The handle travels over what its size leaves free: it starts at 0.5 * (1 - 0.5) = 0.25 and
  // ends one size further on.
  EXPECT_VEC2_NEAR(bar->handleRect()->anchorMin(), 0.25f, 0);
  EXPECT_VEC2_NEAR(bar->handleRect()->anchorMax(), 0.75f, 1);
  bar->set_direction(Scrollbar::Direction::TopToBottom);
  bar->set_value(0);
  EXPECT_VEC2_NEAR(bar->handleRect()->anchorMin(), 0, 0.5f);
  EXPECT_VEC2_NEAR(bar->handleRect()->anchorMax(), 1, 1);
  bar->set_size(7);
  EXPECT_FLOAT_EQ(bar->size(), 1);
  // Infinity is refused rather than clamped: the bar stays at 0, where the finite 3 above became
  // 1.
  bar->set_value(std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(bar->value(), 0);
}

TEST_F(ValueControlsTest, AScrollbarDragsItsHandleAndPagesTowardsAHeldPress) {
  Scrollbar* bar = MakeScrollbar();  // x 50 to 150; the handle takes 20 of it
  bar->set_size(0.2f);
  std::vector<float> seen;
  // Rounded to hundredths because paging adds up float steps, and the expectations below compare
  // exactly.
  bar->onValueChanged().AddListener([&](float v) { seen.push_back(std::round(v * 100) / 100); });
  // Grabbed in its middle (x 60) and moved by 40 of the 80 it can travel: half way.
  Gesture({{60, 100}, {100, 100}, {100, 100}});
  EXPECT_THAT(seen, ::testing::ElementsAre(0.5f));
  // Held at the right end: a page (the handle's size) a frame until it reaches the pointer.
  seen.clear();
  // At 0.5 the handle spans x 90 to 110. Pages of 0.2 take the value to 0.7 and 0.9, where it
  // spans x 122 to 142, still short of 148. The next page is clamped to 1, the handle spans x 130
  // to 150 and covers the pointer, so paging stops.
  engine::Input::instance().PointerMove({148, 100});
  engine::Input::instance().PointerDown({148, 100});
  // More frames than the three pages need, to show that nothing moves once the handle is under the
  // pointer.
  Frames(6);
  engine::Input::instance().PointerUp({148, 100});
  Frames();
  EXPECT_THAT(seen, ::testing::ElementsAre(0.7f, 0.9f, 1.f));
}

}  // namespace

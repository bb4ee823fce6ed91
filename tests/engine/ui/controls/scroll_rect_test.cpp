// The scroll view's dynamics, against the formulas its header states.
#include "engine/ui/controls/scroll_rect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "controls_test.h"
#include "engine/ui/controls/scrollbar.h"

namespace {

using engine::ScrollRect;
using engine::Vector2;

constexpr double kFrame = 1.0 / 60.0;

class ScrollRectTest : public uitest::ControlsTest {
 protected:
  // A scroll view of 100 x 100 centred on the screen point (100, 100) with a viewport as large
  // and a content of 100 x 400 hanging from the viewport's top (vertical position 1).
  ScrollRect* MakeScrollView() {
    engine::RectTransform* root = MakeRect("Scroll", canvas_->transform(), {100, 100});
    auto* scroll = root->gameObject()->AddComponent<ScrollRect>();
    viewport_ = Area("Viewport", root);
    viewport_->gameObject()->AddComponent<engine::Image>();
    content_ = MakeRect("Content", viewport_, {0, 400});
    content_->set_anchorMin({0, 1});
    content_->set_anchorMax({1, 1});
    content_->set_pivot({0.5f, 1});
    content_->set_anchoredPosition({0, 0});
    scroll->set_viewport(viewport_);
    scroll->set_content(content_);
    scroll->set_horizontal(false);
    Frames();
    return scroll;
  }
  float y() const { return content_->anchoredPosition().y; }

  engine::RectTransform* viewport_ = nullptr;
  engine::RectTransform* content_ = nullptr;
};

// v(t) = v0 * rate^t: at rest below 1 unit/s after ln(v0) / ln(1 / rate) seconds, having moved
// v0 dt q / (1 - q) with q = rate^dt per frame of dt (about v0 / ln(1 / rate)), less what the
// stop below 1 unit/s leaves out.
TEST_F(ScrollRectTest, AFlingDecaysToRestInTheExpectedTime) {
  ScrollRect* s = MakeScrollView();
  int changes = 0;
  s->onValueChanged().AddListener([&](Vector2) { ++changes; });
  s->set_velocity({0, 500});
  const double rate = s->decelerationRate;
  const double restSeconds = std::log(500.0) / std::log(1 / rate);  // 3.103 s
  int frames = 0;
  float last = y();
  while (s->velocity().y != 0 && frames < 1000) {
    Frames(1, kFrame);
    ++frames;
    EXPECT_GE(y(), last);  // always onwards
    last = y();
  }
  EXPECT_NEAR(frames * kFrame, restSeconds, 2 * kFrame);
  const double q = std::pow(rate, kFrame);
  EXPECT_NEAR(y(), 500 * kFrame * q / (1 - q), 1.0);
  EXPECT_EQ(changes, frames - 1);  // the frame that stops it moves nothing
  Frames(10);
  EXPECT_EQ(y(), last);
}

// While dragged the velocity follows the content's movement over unscaled time (the game's
// time scale does not matter): v += (dp/dt - v) * min(1, 10 dt) per frame.
TEST_F(ScrollRectTest, DragVelocityFollowsTheMovementAndTheReleaseFlings) {
  ScrollRect* s = MakeScrollView();
  engine().set_timeScale(0);
  engine::Input& input = engine::Input::instance();
  input.PointerMove({100, 100});
  Frames();
  input.PointerDown({100, 100});
  Frames();
  float pointer = 112;  // past the drag threshold: the drag begins here
  for (int i = 0; i < 20; ++i, pointer += 10) {
    input.PointerMove({100, pointer});
    Frames();
  }
  EXPECT_NEAR(s->velocity().y, 600 * (1 - std::pow(5.0 / 6.0, 19)), 0.5);
  EXPECT_NEAR(y(), 190, 1e-3);  // 19 steps of 10 after the drag's start
  input.PointerUp({100, pointer - 10});
  Frames();
  EXPECT_GT(y(), 190);  // flung on
}

// Past the bounds an elastic view springs back over `elasticity` seconds, critically damped:
// x(t) = x0 (1 + w t) e^(-w t), w = 2 / elasticity, without overshooting.
TEST_F(ScrollRectTest, AnElasticViewSpringsBackAndRubberBandsADragPastItsEdge) {
  ScrollRect* s = MakeScrollView();
  content_->set_anchoredPosition({0, -50});
  Frames(6, kFrame);  // 0.1 s
  EXPECT_NEAR(y(), -50 * 3 * std::exp(-2.0), 0.05);
  for (int i = 0; i < 60; ++i) {
    Frames(1, kFrame);
    EXPECT_LE(y(), 0.f);
  }
  EXPECT_NEAR(y(), 0, 0.02);  // the last hundredth creeps in below the speed of rest
  EXPECT_EQ(s->velocity().y, 0);

  // Dragged down by 100 from the top: o = 100 past the edge, r(o) = (1 - 1 / 1.55) * 100 shown.
  engine::Input& input = engine::Input::instance();
  input.PointerMove({100, 140});
  Frames();
  input.PointerDown({100, 140});
  Frames();
  input.PointerMove({100, 128});  // the drag begins
  Frames();
  input.PointerMove({100, 28});
  Frames();
  EXPECT_NEAR(y(), -(1 - 1 / 1.55f) * 100, 0.01);
  input.PointerUp({100, 28});
  Frames(60);
  EXPECT_NEAR(y(), 0, 0.02);
}

TEST_F(ScrollRectTest, AClampedViewNeverGoesPastItsBounds) {
  ScrollRect* s = MakeScrollView();
  s->set_movementType(ScrollRect::MovementType::Clamped);
  s->set_velocity({0, 5000});
  for (int i = 0; i < 200; ++i) {
    Frames(1, kFrame);
    ASSERT_LE(y(), 300.f);
    ASSERT_GE(y(), 0.f);
  }
  EXPECT_EQ(y(), 300);
  // A drag down from the top stays at the top; content moved out by code comes back at once.
  Gesture({{100, 100}, {100, 170}, {100, 170}});
  EXPECT_GE(y(), 0.f);
  content_->set_anchoredPosition({0, -40});
  Frames();
  EXPECT_EQ(y(), 0);
}

TEST_F(ScrollRectTest, NormalisedPositionsRoundTrip) {
  ScrollRect* s = MakeScrollView();
  EXPECT_FLOAT_EQ(s->verticalNormalizedPosition(), 1);
  for (float v : {0.f, 0.25f, 0.5f, 0.9f, 1.f}) {
    SCOPED_TRACE(v);
    s->set_velocity({0, 300});
    s->set_verticalNormalizedPosition(v);
    EXPECT_NEAR(s->verticalNormalizedPosition(), v, 1e-4);
    EXPECT_NEAR(y(), (1 - v) * 300, 1e-2);
    EXPECT_EQ(s->velocity().y, 0);  // setting it stops that axis
  }
  s->set_normalizedPosition({0.3f, 0.6f});
  EXPECT_NEAR(s->normalizedPosition().y, 0.6f, 1e-4);
  EXPECT_EQ(s->normalizedPosition().x, 0);  // no wider than the view: 0 or 1 by its side
}

TEST_F(ScrollRectTest, AutoHideAndExpandResizesTheViewport) {
  ScrollRect* s = MakeScrollView();
  engine::Scrollbar* bar = MakeScrollbar();
  auto* barRect = static_cast<engine::RectTransform*>(bar->transform());
  barRect->SetParent(s->transform(), false);
  barRect->set_anchorMin({1, 0});
  barRect->set_anchorMax({1, 1});
  barRect->set_pivot({1, 0.5f});
  barRect->set_sizeDelta({20, 0});
  barRect->set_anchoredPosition({0, 0});
  bar->set_direction(engine::Scrollbar::Direction::BottomToTop);
  s->set_verticalScrollbar(bar);
  s->set_verticalScrollbarSpacing(2);
  s->set_verticalScrollbarVisibility(ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport);
  Frames(2);
  EXPECT_TRUE(bar->gameObject()->activeSelf());
  EXPECT_NEAR(viewport_->rect().width, 78, 1e-3);
  EXPECT_NEAR(bar->size(), 100.f / 400.f, 1e-4);
  EXPECT_NEAR(bar->value(), 1, 1e-4);

  content_->set_sizeDelta({0, 60});  // now it fits: the bar goes and the viewport takes its room
  Frames(2);
  EXPECT_FALSE(bar->gameObject()->activeSelf());
  EXPECT_NEAR(viewport_->rect().width, 100, 1e-3);

  // The bar moves the content.
  content_->set_sizeDelta({0, 400});
  Frames(2);
  bar->set_value(0);
  EXPECT_NEAR(y(), 300, 1e-2);
}

TEST_F(ScrollRectTest, WithoutContentOrWithAViewOfNoSizeNothingMoves) {
  ScrollRect* s = MakeScrollView();
  s->set_content(nullptr);
  s->set_velocity({0, 100});
  Gesture({{100, 100}, {100, 150}, {100, 150}});
  s->set_verticalNormalizedPosition(0.5f);
  EXPECT_EQ(y(), 0);

  s->set_content(content_);
  viewport_->set_sizeDelta({-100, -100});
  Frames();
  s->set_velocity({0, 100});
  Gesture({{100, 100}, {100, 150}, {100, 150}});
  s->set_verticalNormalizedPosition(0.5f);
  Frames(30);
  EXPECT_TRUE(content_->anchoredPosition().finite());
  EXPECT_TRUE(std::isfinite(s->verticalNormalizedPosition()));
}

}  // namespace

// The wheel layout: views on a ring of six positions at rest, turned by horizontal drags through
// the event system, handed between the boxes and the free list as they cross the hidden arc,
// stacked front on top, and a content with too few views.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/images/image.h"
#include "list_pointer_test.h"
#include "ui/lists/wheel_layout.h"

namespace {

using qv::WheelLayout;
using testing::ElementsAre;
using testing::IsEmpty;

class WheelLayoutTest : public listtest::ListPointerTest {
 protected:
  // A wheel over the whole screen whose content holds `views` views named v0, v1, ...; `adjust`
  // changes its settings before it wakes.
  void Build(int views, const std::function<void(WheelLayout&)>& adjust = nullptr) {
    engine::RectTransform* rt = MakeRect("Wheel", canvas_->transform(), {400, 200});
    rt->gameObject()->SetActive(false);
    rt->gameObject()->AddComponent<engine::Image>();
    engine::RectTransform* content = MakeRect("Content", rt, {400, 200});
    for (int i = 0; i < views; ++i) {
      engine::RectTransform* view = MakeRect("v" + std::to_string(i), content, {40, 40});
      view->gameObject()->AddComponent<engine::CanvasGroup>();
      views_.push_back(view);
    }
    wheel_ = rt->gameObject()->AddComponent<WheelLayout>();
    wheel_->_content = content;
    if (adjust) adjust(*wheel_);
    rt->gameObject()->SetActive(true);
  }
  // A horizontal drag of `dx` pixels across the middle of the screen, in one move.
  void Drag(float dx) {
    const float from = dx > 0 ? 20 : 380;
    Gesture({{from, 100}, {from + dx, 100}, {from + dx, 100}});
  }
  // The view box k shows ("" for none).
  std::string ViewOf(int box) const {
    auto it = wheel_->box2Content().find(box);
    return it == wheel_->box2Content().end() || !it->second ? "" : it->second->gameObject()->name();
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (int k = 0; k < wheel_->virtualItemCnt(); ++k) out.push_back(ViewOf(k));
    return out;
  }
  std::vector<std::string> Free() const {
    std::vector<std::string> out;
    for (const auto& view : wheel_->freeViews()) out.push_back(view->gameObject()->name());
    return out;
  }
  engine::RectTransform* View(int box) const { return wheel_->box2Content().at(box).get(); }
  float Alpha(int box) const { return View(box)->gameObject()->GetComponent<engine::CanvasGroup>()->alpha(); }
  // Every view is in one box or on the free list, active exactly when it is in a box.
  void ExpectEachViewInOnePlace() const {
    for (engine::RectTransform* view : views_) {
      int places = 0;
      for (const auto& [box, shown] : wheel_->box2Content()) places += shown.get() == view ? 1 : 0;
      const bool inBox = places == 1;
      for (const auto& free : wheel_->freeViews()) places += free.get() == view ? 1 : 0;
      EXPECT_EQ(places, 1) << view->gameObject()->name();
      EXPECT_EQ(view->gameObject()->activeSelf(), inBox) << view->gameObject()->name();
    }
  }

  WheelLayout* wheel_ = nullptr;
  std::vector<engine::RectTransform*> views_;
};

TEST_F(WheelLayoutTest, AtRestTheFrontHalfShowsViewsWithTheFrontOnTop) {
  Build(6);
  EXPECT_THAT(Boxes(), ElementsAre("v0", "v1", "", "", "v2", "v3"));
  EXPECT_THAT(Free(), ElementsAre("v4", "v5"));
  EXPECT_VEC3_NEAR(View(0)->localPosition, 0, 0, 0);
  EXPECT_VEC3_NEAR(View(1)->localPosition, 100, 20, 0);
  EXPECT_VEC3_NEAR(View(4)->localPosition, -100, 40, 0);
  EXPECT_VEC3_NEAR(View(5)->localPosition, -100, 20, 0);
  // Alphas 2, 1, 0 and 1: above 1 is opaque.
  EXPECT_FLOAT_EQ(Alpha(0), 1);
  EXPECT_FLOAT_EQ(Alpha(1), 1);
  EXPECT_FLOAT_EQ(Alpha(4), 0);
  EXPECT_FLOAT_EQ(Alpha(5), 1);
  // Shown views first, back to front; the free ones keep their places after them.
  EXPECT_EQ(View(4)->GetSiblingIndex(), 0);
  EXPECT_EQ(View(0)->GetSiblingIndex(), 3);
  ExpectEachViewInOnePlace();
}

TEST_F(WheelLayoutTest, DragsTurnTheRingOneStepPerSensitivity) {
  Build(5);
  Drag(150);
  EXPECT_EQ(wheel_->currentIndex(), 1);
  EXPECT_NEAR(wheel_->currentOffset(), 50, 1e-3f);
  // Half a step on: box 1 sits halfway between ring positions 0 and 1.
  EXPECT_VEC3_NEAR(View(1)->localPosition, 50, 10, 0);
  EXPECT_THAT(Boxes(), ElementsAre("v0", "v1", "v4", "", "", "v3"));
  Drag(60);
  EXPECT_EQ(wheel_->currentIndex(), 2);
  EXPECT_NEAR(wheel_->currentOffset(), 10, 1e-3f);
  // Box 4's old view is box 3's now: views move between boxes as the ring turns.
  EXPECT_THAT(Boxes(), ElementsAre("v0", "v1", "v4", "v2", "", ""));
  EXPECT_THAT(Free(), ElementsAre("v3"));
  Drag(-150);
  EXPECT_EQ(wheel_->currentIndex(), 1);
  EXPECT_NEAR(wheel_->currentOffset(), -40, 1e-3f);
  ExpectEachViewInOnePlace();
  EXPECT_FALSE(log_.Contains("too few views"));
}

TEST_F(WheelLayoutTest, ABoxThatCrossesTheHiddenArcComesBackWithTheFirstFreeView) {
  Build(6);
  Drag(-150);
  EXPECT_THAT(Boxes(), ElementsAre("v0", "v1", "", "", "v2", "v3"));
  Drag(250);  // box 1 goes hidden, box 3 comes in
  EXPECT_THAT(Boxes(), ElementsAre("v0", "", "", "v4", "v2", "v3"));
  EXPECT_THAT(Free(), ElementsAre("v5", "v1"));
  Drag(-100);  // back to rest: box 1 takes the first free view, not its old one
  EXPECT_EQ(wheel_->currentIndex(), 0);
  EXPECT_NEAR(wheel_->currentOffset(), 0, 1e-3f);
  EXPECT_THAT(Boxes(), ElementsAre("v0", "v5", "", "", "v2", "v3"));
  EXPECT_THAT(Free(), ElementsAre("v1", "v4"));
  ExpectEachViewInOnePlace();
}

// A mend: with fewer views than the visible boxes need, a box stays empty and the shortage is
// reported once, however often the ring turns.
TEST_F(WheelLayoutTest, TooFewViewsLeaveABoxEmptyAndAreReportedOnce) {
  Build(3);
  EXPECT_THAT(Boxes(), ElementsAre("v0", "v1", "", "", "v2", ""));
  for (int i = 0; i < 4; ++i) Drag(70);
  EXPECT_EQ(log_.Count("too few views"), 1);
  EXPECT_THAT(Free(), IsEmpty());
  ExpectEachViewInOnePlace();
}

// Bad input: no step distance, no ring, no content.
TEST_F(WheelLayoutTest, WithoutSensitivityTheRingStaysWhereItIs) {
  Build(6, [](WheelLayout& w) { w._sensitive = 0; });
  Drag(150);
  Drag(-90);
  EXPECT_EQ(wheel_->currentIndex(), 0);
  EXPECT_THAT(Boxes(), ElementsAre("v0", "v1", "", "", "v2", "v3"));
  for (int k : {0, 1, 4, 5}) EXPECT_TRUE(std::isfinite(View(k)->localPosition.x));
}

TEST_F(WheelLayoutTest, AnEmptyRingOrAMissingContentLaysNothingOut) {
  Build(4, [](WheelLayout& w) { w._virtualPositions.clear(); });
  Drag(150);
  EXPECT_EQ(wheel_->virtualItemCnt(), 0);
  EXPECT_TRUE(wheel_->box2Content().empty());
  EXPECT_THAT(Free(), ElementsAre("v0", "v1", "v2", "v3"));
  Build(0, [](WheelLayout& w) { w._content = nullptr; });
  Drag(150);
  EXPECT_TRUE(wheel_->box2Content().empty());
}

}  // namespace

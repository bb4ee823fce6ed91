/*
 * Checks how one drag is shared between a horizontal list and the vertical list around it. The
 * arbitration component on the inner list finds the next scroll view above it, compares the two
 * axes at each step of the drag and leaves only the matching list enabled; the release enables
 * both again. The fixture builds the nested lists and remembers where their contents start, and
 * the tests compare the movement or the enabled flags.
 */
#include "ui/widgets/ui_multi_scroll.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/ui/controls/scroll_rect.h"
#include "ui/widgets/ui_drag_event.h"
#include "widgets_test.h"

namespace {

using engine::ScrollRect;
using engine::Vector2;

// A vertical outer list of 100 x 100 at the screen's centre whose content (100 x 400) holds a
// horizontal inner list of 100 x 50 (content 400 x 50) with the arbitration on it.
class MultiScrollTest : public widgetstest::WidgetsTest {
 protected:
  MultiScrollTest() {
    engine::GameObject* outerGo = Target("Outer", {100, 100}, {100, 100});
    outer_ = outerGo->AddComponent<ScrollRect>();
    outerContent_ = Content("OuterContent", outerGo->transform(), {100, 400});
    outer_->set_content(outerContent_);
    outer_->set_horizontal(false);
    // Without inertia a list stops with the pointer, so the distances can be compared exactly.
    outer_->inertia = false;
    engine::RectTransform* innerRt = MakeRect("Inner", outerContent_, {100, 50});
    innerRt->set_anchoredPosition({0, 0});
    innerRt->gameObject()->AddComponent<engine::Image>();
    inner_ = innerRt->gameObject()->AddComponent<ScrollRect>();
    innerContent_ = Content("InnerContent", innerRt, {400, 50});
    inner_->set_content(innerContent_);
    inner_->set_vertical(false);
    inner_->inertia = false;
    multi_ = innerRt->gameObject()->AddComponent<qv::UIMultiScroll>();
    // The views have to start and settle before the start positions are read, because all movement
    // is measured from them.
    Frames();
    outerStart_ = outerContent_->anchoredPosition();
    innerStart_ = innerContent_->anchoredPosition();
  }
  engine::RectTransform* Content(const std::string& name, engine::Transform* parent, Vector2 size) {
    engine::RectTransform* rt = MakeRect(name, parent, size);
    rt->set_anchoredPosition({0, 0});
    return rt;
  }
  Vector2 OuterMoved() const { return outerContent_->anchoredPosition() - outerStart_; }
  Vector2 InnerMoved() const { return innerContent_->anchoredPosition() - innerStart_; }

  ScrollRect* outer_ = nullptr;
  ScrollRect* inner_ = nullptr;
  engine::RectTransform* outerContent_ = nullptr;
  engine::RectTransform* innerContent_ = nullptr;
  qv::UIMultiScroll* multi_ = nullptr;
  Vector2 outerStart_, innerStart_;
};

TEST_F(MultiScrollTest, TheOuterViewIsTheNextOneUp) {
  EXPECT_EQ(multi_->scrollRect(), inner_);
  EXPECT_EQ(multi_->targetScrollRect(), outer_);
  // The outer list has no drag behaviour yet; the last test adds one.
  EXPECT_EQ(multi_->targetDrag(), nullptr);
}

TEST_F(MultiScrollTest, AVerticalDragInTheHorizontalListMovesTheOuterList) {
  Gesture({{100, 100}, {100, 115}, {100, 130}, {100, 145}, {100, 145}});
  // The pointer travels 45 but the list moves 30: the first step of 15 only begins the drag.
  EXPECT_NEAR(OuterMoved().y, 30, 1e-3);
  EXPECT_NEAR(InnerMoved().x, 0, 1e-3);
  EXPECT_TRUE(outer_->enabled());
  EXPECT_TRUE(inner_->enabled());
}

TEST_F(MultiScrollTest, ASidewaysDragMovesTheInnerListOnly) {
  Gesture({{100, 100}, {85, 100}, {70, 100}, {55, 100}, {55, 100}});
  EXPECT_NEAR(InnerMoved().x, -30, 1e-3);
  EXPECT_NEAR(OuterMoved().y, 0, 1e-3);
}

TEST_F(MultiScrollTest, EachStepDecidesAgainAndTheEndEnablesBoth) {
  // The input is driven step by step here, because the enabled flags have to be read in the middle
  // of the drag.
  engine::Input& input = engine::Input::instance();
  input.PointerMove({100, 100});
  Frames();
  input.PointerDown({100, 100});
  Frames();
  input.PointerMove({100, 120});  // up: the outer list's axis
  Frames();
  EXPECT_TRUE(outer_->enabled());
  EXPECT_FALSE(inner_->enabled());
  // This step is (-20, 1), but the way from the press is (-20, 21), which would still be vertical.
  // So the last step decides, not the whole drag.
  input.PointerMove({80, 121});  // sideways: the inner list's axis
  Frames();
  EXPECT_FALSE(outer_->enabled());
  EXPECT_TRUE(inner_->enabled());
  input.PointerUp({80, 121});
  Frames();
  // The last step had disabled the outer list, and nothing but the release brings it back.
  EXPECT_TRUE(outer_->enabled());
  EXPECT_TRUE(inner_->enabled());
}

TEST_F(MultiScrollTest, TheOuterDragBehaviourHearsTheForwardedDrag) {
  auto* relay = outer_->gameObject()->AddComponent<qv::UIDragEvent>();
  std::vector<std::string> calls;
  relay->SetBeginDragEvent(qv::Action([&] { calls.push_back("begin"); }));
  relay->SetDragEvent(qv::Action([&] { calls.push_back("drag"); }));
  relay->SetEndDragEvent(qv::Action([&] { calls.push_back("end"); }));
  // The relay was added after the component had looked for one, so the target is set again to have
  // it found.
  multi_->set_targetScrollRect(outer_);
  // One moving step gives one drag call; the repeated point adds none.
  Gesture({{100, 100}, {100, 115}, {100, 115}});
  EXPECT_THAT(calls, testing::ElementsAre("begin", "drag", "end"));
}

}  // namespace

// Snapping: the nearest item's centre glides onto the viewport's centre once the content is slow
// and let go, with the nearest-item and finished reports; what holds a snap back; script targets.
#include <gmock/gmock.h>

#include <vector>

#include "engine/ui/controls/scrollbar.h"
#include "engine/ui/eventsystem/event_data.h"
#include "loop_list_test.h"

namespace {

using qv::LoopListArrangeType;
using qv::SnapStatus;
using qv::UILoopListView;
using qv::UILoopListViewItem;

class SnapTest : public looplisttest::LoopListTest {
 protected:
  // A list of 100 items of 50 snapping item centres to the viewport's centre, moved 30 forward:
  // item 3's centre is then the nearest, 5 short of the viewport's centre.
  void BuildSnapping(LoopListArrangeType arrange) {
    Build(arrange);
    list_->mItemSnapEnable = true;
    list_->mViewPortSnapPivot = {0.5f, 0.5f};
    list_->mItemSnapPivot = {0.5f, 0.5f};
    list_->mOnSnapNearestChanged = [this](UILoopListView*, UILoopListViewItem* item) {
      nearest_.push_back(item->_itemIndex);
    };
    list_->mOnSnapItemFinished = [this](UILoopListView*, UILoopListViewItem* item) {
      finished_.push_back(item->_itemIndex);
    };
    Init(100);
    Scroll(30);
  }
  // Distance of an item's centre from the viewport's leading edge.
  float Centre(int itemIndex) {
    UILoopListViewItem* item = list_->GetShownItemByItemIndex(itemIndex);
    EXPECT_NE(item, nullptr) << itemIndex;
    return item != nullptr ? (Lead(item) + Trail(item)) / 2 : 0;
  }
  SnapStatus Status() const { return list_->snapData().mSnapStatus; }

  std::vector<int> nearest_;
  std::vector<int> finished_;
};

class SnapArrangementTest : public SnapTest, public testing::WithParamInterface<LoopListArrangeType> {};

TEST_P(SnapArrangementTest, GlidesTheNearestItemOntoTheSnapPointAndReportsIt) {
  BuildSnapping(GetParam());
  Frames();
  EXPECT_EQ(list_->CurSnapNearestItemIndex(), 3);
  EXPECT_EQ(Status(), SnapStatus::SnapMoving);
  // Under way, not there in one frame.
  EXPECT_GT(std::abs(Centre(3) - 150), 0.5f);
  Frames(120);
  EXPECT_EQ(Status(), SnapStatus::SnapMoveFinish);
  EXPECT_NEAR(Centre(3), 150, 1e-3);
  EXPECT_EQ(nearest_, std::vector<int>{3});
  EXPECT_EQ(finished_, std::vector<int>{3});
  // A finished snap stays finished: moved again without a drag, the list only reports.
  Scroll(60);
  Frames(30);
  EXPECT_EQ(nearest_, (std::vector<int>{3, 4}));
  EXPECT_NEAR(Centre(4), 140, 1e-3);
  // A drag and its release start a new snap.
  engine::PointerEventData drag(nullptr);
  list_->OnBeginDrag(drag);
  list_->OnEndDrag(drag);
  Frames(120);
  EXPECT_NEAR(Centre(4), 150, 1e-3);
  EXPECT_EQ(finished_, (std::vector<int>{3, 4}));
}

INSTANTIATE_TEST_SUITE_P(Arrangements, SnapArrangementTest,
                         testing::Values(LoopListArrangeType::TopToBottom, LoopListArrangeType::BottomToTop,
                                         LoopListArrangeType::LeftToRight, LoopListArrangeType::RightToLeft));

TEST_F(SnapTest, FinishingImmediatelyLandsOnTheSnapPointInOneCall) {
  BuildSnapping(LoopListArrangeType::TopToBottom);
  Frames();
  list_->FinishSnapImmediately();
  EXPECT_EQ(Status(), SnapStatus::SnapMoveFinish);
  EXPECT_NEAR(Centre(3), 150, 1e-4);
  EXPECT_EQ(finished_, std::vector<int>{3});
}

TEST_F(SnapTest, FastMotionDragsAndAHeldScrollBarHoldTheSnapBack) {
  struct Case {
    const char* name;
    float velocity;
    bool drag;
    bool barHeld;
    bool snaps;
  };
  for (const Case& c : {Case{"fast", 145, false, false, false}, Case{"just slow enough", 144, false, false, true},
                        Case{"dragged", 0, true, false, false}, Case{"bar held", 0, false, true, false}}) {
    Build(LoopListArrangeType::TopToBottom);
    engine::RectTransform* barRt = MakeRect("Bar", canvas_->transform(), {10, 300});
    auto* bar = barRt->gameObject()->AddComponent<engine::Scrollbar>();
    scroll_->set_verticalScrollbar(bar);
    list_->mItemSnapEnable = true;
    list_->mViewPortSnapPivot = {0.5f, 0.5f};
    list_->mItemSnapPivot = {0.5f, 0.5f};
    Init(100);
    Scroll(30);
    engine::PointerEventData event(nullptr);
    if (c.drag) list_->OnBeginDrag(event);
    if (c.barHeld) qv::ClickEventListener::Get(bar->gameObject())->OnPointerDown(event);
    scroll_->set_velocity({0, c.velocity});
    list_->Update();
    // The nearest item is tracked either way.
    EXPECT_EQ(list_->CurSnapNearestItemIndex(), 3) << c.name;
    EXPECT_EQ(Status() == SnapStatus::SnapMoving, c.snaps) << c.name;
    if (c.snaps) {
      EXPECT_EQ(scroll_->velocity().y, 0) << c.name << ": the snap stops the scroll motion";
    }
    if (c.barHeld) {
      qv::ClickEventListener::Get(bar->gameObject())->OnPointerUp(event);
      Frames(120);
      EXPECT_NEAR(Centre(3), 150, 1e-3) << c.name << ": released, the bar lets the snap go";
    }
    list_->gameObject()->SetActive(false);
  }
}

TEST_F(SnapTest, ScriptTargetsAreReachedWhenShownAndFallBackToTheNearestOtherwise) {
  BuildSnapping(LoopListArrangeType::TopToBottom);
  list_->SetSnapTargetItemIndex(5);
  Frames(120);
  EXPECT_NEAR(Centre(5), 150, 1e-3);
  list_->ClearSnapData();
  list_->SetSnapTargetItemIndex(90);
  Frames();
  EXPECT_EQ(Status(), SnapStatus::NoTargetSet);
  // A changed count clears the snap and checks the nearest item again.
  list_->SetListItemCount(99);
  Frames(120);
  EXPECT_NEAR(Centre(5), 150, 1e-3);
  EXPECT_EQ(Status(), SnapStatus::SnapMoveFinish);
  // Stored distances: signed, from each item's centre to the viewport's.
  list_->UpdateAllShownItemSnapData();
  EXPECT_NEAR(list_->GetShownItemByItemIndex(6)->_distanceWithViewPortSnapCenter, 50, 1e-3);
  EXPECT_NEAR(list_->GetShownItemByItemIndex(4)->_distanceWithViewPortSnapCenter, -50, 1e-3);
}

TEST_F(SnapTest, ATargetOutsideTheScrollRangeIsReachedInTheDataOnly) {
  Build(LoopListArrangeType::TopToBottom);
  list_->mItemSnapEnable = true;
  list_->mViewPortSnapPivot = {0.5f, 0.5f};
  list_->mItemSnapPivot = {0.5f, 0.5f};
  Init(100);
  // Item 0's centre would need the content 125 before its start.
  list_->SetSnapTargetItemIndex(0);
  Frames(120);
  EXPECT_EQ(Status(), SnapStatus::SnapMoveFinish);
  EXPECT_FLOAT_EQ(content_->localPosition.y, 0);
}

}  // namespace

// The loop list in its four arrangements: filling, recycling with hysteresis, moving to items.
#include <gmock/gmock.h>

#include "loop_list_test.h"

namespace {

using looplisttest::Vector3;
using qv::LoopListArrangeType;
using qv::UILoopListViewItem;

class ArrangementTest : public looplisttest::LoopListTest, public testing::WithParamInterface<LoopListArrangeType> {};

TEST_P(ArrangementTest, FillsTheViewportAndRecyclesPastTheRecycleDistance) {
  Build(GetParam());
  qv::LoopListViewInitParam exact;
  exact.mItemDefaultWithPaddingSize = 50;
  Init(100, &exact);
  // The start fills a viewport's length past the trailing edge; the frames keep that (an item
  // goes only beyond 300).
  EXPECT_EQ(Shown(), Range(0, 11));
  Frames();
  EXPECT_EQ(Shown(), Range(0, 11));
  EXPECT_FLOAT_EQ(ContentSize(), 100 * 50);
  Scroll(1000);
  Frames();
  // Every shown item went; the fill starts from the item at the content position and reaches
  // 200 before the leading and past the trailing edge.
  EXPECT_EQ(Shown(), Range(16, 29));
  ExpectEachItemInOnePlace();
  Scroll(-1000);
  Frames();
  EXPECT_EQ(Shown(), Range(0, 9));
  ExpectEachItemInOnePlace();
}

TEST_P(ArrangementTest, ScrollingSteadilyFetchesEachItemOnce) {
  Build(GetParam(), false);
  Init(100);
  for (int i = 0; i < 120; ++i) {
    Scroll(10);
    Frames();
  }
  // 1200 further on: items ending up to 300 before the leading edge stay, and items start up
  // to 200 past the trailing one.
  EXPECT_EQ(Shown().front(), 17);
  EXPECT_EQ(Shown().back(), 33);
  for (const auto& [index, times] : refreshes_) EXPECT_EQ(times, 1) << index;
  ExpectEachItemInOnePlace();
  // Only a viewport's worth of objects was ever made.
  EXPECT_LE(list_->pool("Row")->pooledCount() + list_->shownItems().size(), 20u);
}

TEST_P(ArrangementTest, MovesToTheFirstTheLastAndAMiddleItem) {
  for (bool scrollBar : {true, false}) {
    Build(GetParam(), scrollBar);
    Init(100);
    Frames();
    list_->MoveToItemIndex(50, 0);
    Frames();
    ASSERT_FALSE(list_->shownItems().empty());
    UILoopListViewItem* at = list_->GetShownItemByItemIndex(50);
    ASSERT_NE(at, nullptr) << scrollBar;
    EXPECT_NEAR(Lead(at), 0, 0.01) << scrollBar;
    list_->MoveToItemIndex(1 << 30, 0);
    Frames();
    ASSERT_EQ(list_->shownItems().back()->_itemIndex, 99) << scrollBar;
    // The last item ends on the trailing edge, not at the top.
    EXPECT_NEAR(Trail(list_->shownItems().back()), 300, 0.01) << scrollBar;
    list_->MoveToItemIndex(0, 0);
    Frames();
    EXPECT_EQ(list_->shownItems().front()->_itemIndex, 0) << scrollBar;
    EXPECT_NEAR(Lead(list_->shownItems().front()), 0, 0.01) << scrollBar;
    list_->gameObject()->SetActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Arrangements, ArrangementTest,
                         testing::Values(LoopListArrangeType::TopToBottom, LoopListArrangeType::BottomToTop,
                                         LoopListArrangeType::LeftToRight, LoopListArrangeType::RightToLeft));

}  // namespace

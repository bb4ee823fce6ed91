// Bad input and the cases the list must survive: refetches that give nothing, re-entrant
// scripts, counts changed mid-drag, paused frames, scroll-bar support switched with items.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/eventsystem/event_data.h"
#include "loop_list_test.h"

namespace {

using engine::Vector2;
using qv::LoopListArrangeType;
using qv::UILoopListViewItem;

using LoopListFaultsTest = looplisttest::LoopListTest;

TEST_F(LoopListFaultsTest, ARefreshWhoseRefetchGivesNothingHandsNoItemOutTwice) {
  Build(LoopListArrangeType::TopToBottom);
  Init(100);
  Frames();
  names_[3] = "NoSuchTemplate";
  // The refetch of item 3 finds no template, so the list now ends before it. Items 3 and later
  // leave the shown range, and none may end up both shown and pooled.
  list_->RefreshItem(3);
  EXPECT_EQ(Shown(), Range(0, 2));
  ExpectEachItemInOnePlace();
  Frames();
  ExpectEachItemInOnePlace();
  // A changed count tries the end again.
  names_.clear();
  list_->SetListItemCount(99, 0);
  Frames();
  EXPECT_EQ(Shown(), Range(0, 11));
  ExpectEachItemInOnePlace();
}

TEST_F(LoopListFaultsTest, UnknownAndEmptyTemplateNamesEndTheList) {
  Build(LoopListArrangeType::TopToBottom);
  names_[0] = "";       // the first configuration's template stands in
  names_[4] = "Other";  // no pool: the list ends before it
  Init(100);
  Frames(3);
  EXPECT_EQ(Shown(), Range(0, 3));
  ExpectEachItemInOnePlace();
}

TEST_F(LoopListFaultsTest, MovesToOutOfRangeIndicesStayInTheList) {
  Build(LoopListArrangeType::TopToBottom);
  Init(100);
  Frames();
  // Any negative index lands at the start. The smallest int is included because subtracting even
  // one from it would overflow.
  for (int index : {-1, -1000000, std::numeric_limits<int>::min()}) {
    list_->MoveToItemIndex(index, 0);
    EXPECT_EQ(Shown(), Range(0, 11)) << index;
  }
  // Indices past the end settle on the last item, 99, and the huge offset must not push it out of
  // the shown items. The largest int would overflow on adding one.
  for (int index : {100, 1000000, std::numeric_limits<int>::max()}) {
    list_->MoveToItemIndex(index, 1e9f);
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), 99) << index;
  }
}

TEST_F(LoopListFaultsTest, InitialisingTwiceIsReportedAndResetsTheList) {
  Build(LoopListArrangeType::TopToBottom);
  Init(100);
  // Recording starts after the first Init, so both messages can only come from the second.
  engine::LogRecorder log;
  Init(50);
  EXPECT_TRUE(log.Contains("InitListView method can be called only once"));
  EXPECT_TRUE(log.Contains("A item prefab with name Row has existed!"));
  // The second call is reported but not ignored: its count of 50 replaces the 100.
  EXPECT_EQ(list_->ItemTotalCount(), 50);
  Frames();
  ExpectEachItemInOnePlace();
}

TEST_F(LoopListFaultsTest, AnObjectWithoutAScrollViewStaysInert) {
  canvas_ = MakeCanvas(400, 400);
  // Build is not used here, so the canvas and list are set by hand, and the list's object gets no
  // ScrollRect.
  list_ = Make<qv::UILoopListView>("Bare", canvas_->transform());
  engine::LogRecorder log;
  list_->InitListView(10, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(log.Contains("ScrollRect component not found"));
  // The failed set-up leaves the list uninitialised, and each call below has to be harmless in
  // that state.
  EXPECT_FALSE(list_->inited());
  list_->SetListItemCount(5);
  list_->MoveToItemIndex(2, 0);
  list_->RefreshAllItems();
  Frames();
  EXPECT_EQ(list_->ShownItemCount(), 0);
}

TEST_F(LoopListFaultsTest, ARefreshFromInsideAnItemCallbackRunsAtTheNextFrame) {
  Build(LoopListArrangeType::TopToBottom);
  Init(100);
  Frames();
  int nested = 0;
  onRefresh_ = [&](UILoopListViewItem*, int index) {
    // The counter lets only the first refresh ask for another. Without it every deferred refresh
    // would request one more and the counts would never settle.
    if (index == 2 && nested++ == 0) list_->RefreshItem(2);
  };
  list_->RefreshItem(2);
  // One refresh from the first fill and one from the outer call; the nested request has not run
  // yet.
  EXPECT_EQ(refreshes_[2], 2);
  Frames();
  // The deferred refresh refetched every shown item once.
  EXPECT_EQ(refreshes_[2], 3);
  // Item 5 was filled once and then refetched by the deferred pass, although only item 2 was asked
  // for.
  EXPECT_EQ(refreshes_[5], 2);
  ExpectEachItemInOnePlace();
}

TEST_F(LoopListFaultsTest, TheCountChangingMidDragKeepsTheListWhole) {
  Build(LoopListArrangeType::TopToBottom);
  Init(100);
  Frames();
  engine::PointerEventData drag(nullptr);
  list_->OnBeginDrag(drag);
  EXPECT_TRUE(list_->IsDraging());
  Scroll(400);
  Frames();
  // After scrolling 400 at 50 a row, the view is well past the five rows that remain, which end at
  // 250. The list has to bring itself back until item 4 is shown.
  list_->SetListItemCount(5);
  Frames();
  EXPECT_EQ(Shown().back(), 4);
  list_->SetListItemCount(0);
  Frames();
  EXPECT_TRUE(Shown().empty());
  list_->SetListItemCount(30);
  Frames();
  // The drag began with items that have since been removed, so ending it must not rely on them.
  list_->OnEndDrag(drag);
  Frames();
  EXPECT_FALSE(Shown().empty());
  ExpectEachItemInOnePlace();
}

TEST_F(LoopListFaultsTest, APausedFrameGivesTheScrollViewNoEndlessVelocity) {
  Build(LoopListArrangeType::TopToBottom);
  Init(100);
  Frames();
  engine::PointerEventData drag(nullptr);
  list_->OnBeginDrag(drag);
  Scroll(30);
  // The second argument is the frame's time. A velocity worked out as distance over zero seconds
  // would be infinite or not a number, and the scroll view would carry it into later frames.
  Frames(1, 0);
  // A size change re-lays out mid-drag in a frame of no time.
  list_->GetShownItemByItemIndex(1)->cachedRectTransform()->set_sizeDelta({100, 80});
  list_->OnItemSizeChanged(1);
  const Vector2 v = scroll_->velocity();
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  Frames(1, 0);
  EXPECT_TRUE(std::isfinite(scroll_->velocity().y));
}

TEST_F(LoopListFaultsTest, SwitchingScrollBarSupportWithItemsRetracksTheCount) {
  Build(LoopListArrangeType::TopToBottom, false);
  Init(100);
  Frames();
  // Support is switched on with items already shown, so the tracker has to take in the existing
  // count of 100 and the sizes already measured.
  list_->set_SupportScrollBar(true);
  Frames();
  // The tracked count covers the list: 100 items, the shown ones measured.
  EXPECT_FLOAT_EQ(ContentSize(), 12 * 50 + 88 * 20);
  // Indices outside the 100 items must be ignored, leaving the size at 600 + 1760 = 2360.
  for (int index : {-1, 100, 1 << 30}) list_->SetItemSize(index, 1000, 0);
  EXPECT_FLOAT_EQ(list_->GetContentPanelSize(), 12 * 50 + 88 * 20);
  // Without scroll-bar support the content spans only the 12 shown rows, 600 in all.
  list_->set_SupportScrollBar(false);
  Frames();
  EXPECT_FLOAT_EQ(ContentSize(), 12 * 50);
}

}  // namespace

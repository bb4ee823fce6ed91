/*
 * Checks the bookkeeping that turns item indices into positions along a list and back. Sizes sit
 * in groups of a hundred, and a dirty index marks the first group whose positions are out of date.
 * Size changes only move that mark back; lookups and Update settle groups from it onwards. Items
 * without a measured size count with the size given to the constructor.
 */
#include <gtest/gtest.h>

#include "ui/lists/ui_list_view_item_pos_mgr.h"

namespace {

using qv::UIListViewItemPosMgr;

TEST(ItemPosMgrTest, CountsMakeGroupsOfAHundred) {
  struct Case {
    int count;
    std::vector<int> groupCounts;
  };
  // A count of 200 must not leave an empty third group, and a negative count acts as zero.
  for (const Case& c : {Case{250, {100, 100, 50}}, Case{200, {100, 100}}, Case{0, {}}, Case{-5, {}}, Case{1, {1}}}) {
    UIListViewItemPosMgr mgr(20);
    mgr.SetItemMaxCount(c.count);
    std::vector<int> counts;
    for (const auto& g : mgr.mItemSizeGroupList) counts.push_back(g.mItemCount);
    EXPECT_EQ(counts, c.groupCounts) << c.count;
    EXPECT_FLOAT_EQ(mgr.totalSize(), 20.f * std::max(c.count, 0)) << c.count;
  }
}

TEST(ItemPosMgrTest, UnmeasuredItemsCountWithTheDefaultSize) {
  UIListViewItemPosMgr mgr(20);
  mgr.SetItemMaxCount(250);
  EXPECT_FLOAT_EQ(mgr.GetItemPos(150), 3000);
  int index = -1;
  float start = -1;
  // Item 150 covers 3000 to 3020, so 3010 falls inside it and the start returned is the item's
  // own, not the position asked for.
  mgr.GetItemIndexAndPosAtGivenPos(3010, index, start);
  EXPECT_EQ(index, 150);
  EXPECT_FLOAT_EQ(start, 3000);
  // The total is 250 * 20 = 5000. A position past it overwrites both outputs with 0 rather than
  // leaving the last answer in them.
  mgr.GetItemIndexAndPosAtGivenPos(99999, index, start);
  EXPECT_EQ(index, 0);
  EXPECT_FLOAT_EQ(start, 0);
}

TEST(ItemPosMgrTest, ShrinkingKeepsTheSizesOfTheKeptItems) {
  UIListViewItemPosMgr mgr(20);
  mgr.SetItemMaxCount(250);
  mgr.SetItemSize(5, 100);
  mgr.SetItemSize(210, 100);
  // The cut drops group 2, and item 210's size with it, and trims group 1 to 20 items. Item 5
  // keeps its 100, so the total is 2480.
  mgr.SetItemMaxCount(120);
  ASSERT_EQ(mgr.mItemSizeGroupList.size(), 2u);
  EXPECT_EQ(mgr.mItemSizeGroupList[1].mItemCount, 20);
  EXPECT_FLOAT_EQ(mgr.totalSize(), 119 * 20 + 100);
  EXPECT_FLOAT_EQ(mgr.GetItemPos(6), 5 * 20 + 100);
  EXPECT_FLOAT_EQ(mgr.GetItemPos(119), 118 * 20 + 100);
}

TEST(ItemPosMgrTest, ASizeChangeOnlyMovesLaterItems) {
  UIListViewItemPosMgr mgr(20);
  mgr.SetItemMaxCount(1000);
  // Everything is settled first, so the marks checked below come from SetItemSize alone.
  mgr.Update(true);
  mgr.SetItemSize(450, 70);
  // Item 450 is slot 50 of group 4; groups 0 to 3 and the slots before it stay valid.
  EXPECT_EQ(mgr.mDirtyBeginIndex, 4);
  EXPECT_EQ(mgr.mItemSizeGroupList[4].mDirtyBeginIndex, 50);
  // The same size again changes nothing.
  mgr.Update(true);
  mgr.SetItemSize(450, 70);
  // A dirty index equal to the group count, 10 here, means that nothing is left to settle.
  EXPECT_EQ(mgr.mDirtyBeginIndex, 10);
  EXPECT_FALSE(mgr.mItemSizeGroupList[4].IsDirty());
  EXPECT_FLOAT_EQ(mgr.GetItemPos(450), 450 * 20);
  EXPECT_FLOAT_EQ(mgr.GetItemPos(451), 450 * 20 + 70);
  EXPECT_FLOAT_EQ(mgr.GetItemPos(999), 998 * 20 + 70);
  EXPECT_FLOAT_EQ(mgr.totalSize(), 999 * 20 + 70);
}

TEST(ItemPosMgrTest, ALookUpByIndexSettlesOnlyTheGroupsUpToItsOwn) {
  UIListViewItemPosMgr mgr(20);
  mgr.SetItemMaxCount(1000);
  mgr.Update(true);
  mgr.SetItemSize(450, 70);
  EXPECT_FLOAT_EQ(mgr.GetItemPos(460), 459 * 20 + 70);
  // Item 460 lies in group 4, so the lookup stops there and leaves groups 5 to 9 for the next one
  // that needs them.
  EXPECT_EQ(mgr.mDirtyBeginIndex, 5);
  EXPECT_FLOAT_EQ(mgr.GetItemPos(999), 998 * 20 + 70);
  EXPECT_EQ(mgr.mDirtyBeginIndex, 10);
}

TEST(ItemPosMgrTest, TheFrameStepSettlesAtMostTwoGroups) {
  UIListViewItemPosMgr mgr(20);
  mgr.SetItemMaxCount(1000);
  mgr.Update(false);
  EXPECT_EQ(mgr.mDirtyBeginIndex, 2);
  // Two settled groups of 100 items at 20 end at 4000.
  EXPECT_FLOAT_EQ(mgr.mItemSizeGroupList[1].mGroupEndPos, 4000);
  mgr.Update(false);
  EXPECT_EQ(mgr.mDirtyBeginIndex, 4);
}

TEST(ItemPosMgrTest, ZeroDefaultSizeStartsClean) {
  UIListViewItemPosMgr mgr(0);
  mgr.SetItemMaxCount(150);
  // With a default of 0 the initial positions are already right, so a new group has nothing to
  // settle.
  EXPECT_FALSE(mgr.mItemSizeGroupList[0].IsDirty());
  EXPECT_FLOAT_EQ(mgr.GetItemPos(120), 0);
  mgr.SetItemSize(0, 30);
  EXPECT_FLOAT_EQ(mgr.GetItemPos(120), 30);
}

TEST(ItemPosMgrTest, SizesOutsideTheTrackedItemsAreIgnored) {
  UIListViewItemPosMgr mgr(20);
  mgr.SetItemMaxCount(10);
  // Index 10 would still fit into the hundred slots of group 0, so the check has to be against the
  // item count and not the group's capacity.
  for (int index : {-1, 10, 100, 1 << 30}) mgr.SetItemSize(index, 500);
  EXPECT_FLOAT_EQ(mgr.totalSize(), 200);
  EXPECT_FLOAT_EQ(mgr.GetItemPos(-1), 0);
  EXPECT_FLOAT_EQ(mgr.GetItemPos(10), 0);
}

}  // namespace

/*
 * Turns item sizes into start positions and back through two levels of running sums: starts inside
 * a group, and group starts along the list. A size change corrects the group's sum and the total
 * at once but only lowers the dirty marks; the starts are recomputed when a look-up or the
 * per-frame step needs them. Code that reads a group's start or end has to settle that group
 * first, as the look-ups here do. SetItemMaxCount creates the groups, so it has to run before
 * sizes can be recorded.
 */
#include "ui/lists/ui_list_view_item_pos_mgr.h"

#include <algorithm>

namespace qv {

UILoopListViewItemSizeGroup::UILoopListViewItemSizeGroup(int index, float itemDefaultSize)
    : mGroupIndex(index), mItemDefaultSize(itemDefaultSize) {
  Init();
}

void UILoopListViewItemSizeGroup::Init() {
  mItemSizeArray.fill(mItemDefaultSize);
  mItemStartPosArray.fill(0);
  mItemCount = kCapacity;
  // With no default size every start is 0 already.
  mDirtyBeginIndex = mItemDefaultSize != 0 ? 0 : kCapacity;
  mGroupSize = mItemDefaultSize * kCapacity;
}

void UILoopListViewItemSizeGroup::SetItemCount(int count) {
  if (count == mItemCount) return;
  // Slots past the count keep their sizes. Starts last recomputed at 30 items leave the dirty mark
  // at 30, so growing to 100 recomputes from slot 30 on.
  mItemCount = count;
  RecalcGroupSize();
}

void UILoopListViewItemSizeGroup::RecalcGroupSize() {
  mGroupSize = 0;
  for (int i = 0; i < mItemCount; ++i) mGroupSize += mItemSizeArray[i];
}

float UILoopListViewItemSizeGroup::SetItemSize(int index, float size) {
  const float old = mItemSizeArray[index];
  if (old == size) return 0;
  mItemSizeArray[index] = size;
  mDirtyBeginIndex = std::min(mDirtyBeginIndex, index);
  const float change = size - old;
  mGroupSize += change;
  return change;
}

float UILoopListViewItemSizeGroup::GetItemStartPos(int index) {
  UpdateAllItemStartPos();
  return mItemStartPosArray[index];
}

// Binary search over the settled starts. Both ends of a slot count as inside, so a shared edge
// goes to the slot probed first: with three items of size 10, position 20 gives slot 1, though
// slot 2 starts there.
int UILoopListViewItemSizeGroup::GetItemIndexByPos(float pos) {
  UpdateAllItemStartPos();
  int lo = 0;
  int hi = mItemCount - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const float start = mItemStartPosArray[mid];
    if (pos >= start && pos <= start + mItemSizeArray[mid]) return mid;
    if (pos > start + mItemSizeArray[mid])
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

void UILoopListViewItemSizeGroup::UpdateAllItemStartPos() {
  if (mDirtyBeginIndex >= mItemCount) return;
  for (int i = std::max(mDirtyBeginIndex, 1); i < mItemCount; ++i)
    mItemStartPosArray[i] = mItemStartPosArray[i - 1] + mItemSizeArray[i - 1];
  mDirtyBeginIndex = mItemCount;
}

void UIListViewItemPosMgr::SetItemMaxCount(int maxCount) {
  maxCount = std::max(maxCount, 0);
  mItemCount = maxCount;
  // Group ends depend on the counts set below, so every group is settled again.
  mDirtyBeginIndex = 0;
  mTotalSize = 0;
  const int per = mItemMaxCountPerGroup;
  const int groups = maxCount / per + (maxCount % per > 0 ? 1 : 0);
  if (groups < static_cast<int>(mItemSizeGroupList.size())) {
    mItemSizeGroupList.erase(mItemSizeGroupList.begin() + groups, mItemSizeGroupList.end());
  } else {
    mItemSizeGroupList.reserve(groups);
    while (static_cast<int>(mItemSizeGroupList.size()) < groups)
      mItemSizeGroupList.emplace_back(static_cast<int>(mItemSizeGroupList.size()), mItemDefaultSize);
  }
  for (int g = 0; g < groups; ++g) {
    const int rest = maxCount % per;
    // 250 items give groups of 100, 100 and 50; with 200 the rest is 0 and the last group is full
    // as well.
    mItemSizeGroupList[g].SetItemCount(g + 1 < groups || rest == 0 ? per : rest);
    mTotalSize += mItemSizeGroupList[g].mGroupSize;
  }
}

void UIListViewItemPosMgr::SetItemSize(int itemIndex, float size) {
  if (itemIndex < 0 || itemIndex >= mItemCount) return;
  UILoopListViewItemSizeGroup& group = mItemSizeGroupList[itemIndex / mItemMaxCountPerGroup];
  const float change = group.SetItemSize(itemIndex % mItemMaxCountPerGroup, size);
  if (change != 0 && group.mGroupIndex < mDirtyBeginIndex) mDirtyBeginIndex = group.mGroupIndex;
  mTotalSize += change;
}

void UIListViewItemPosMgr::Update(bool updateAll) {
  Settle(updateAll ? static_cast<int>(mItemSizeGroupList.size()) : 2);
}

void UIListViewItemPosMgr::SettleThrough(int lastGroup) {
  // With groups 2 and up stale, a look-up in group 4 settles 4 - 2 + 1 = 3 groups.
  if (lastGroup >= mDirtyBeginIndex) Settle(lastGroup - mDirtyBeginIndex + 1);
}

void UIListViewItemPosMgr::Settle(int groups) {
  const int count = static_cast<int>(mItemSizeGroupList.size());
  // Groups go strictly in order, because each start is the end of the group before. Stopping early
  // leaves the mark on the first group still stale.
  for (int i = mDirtyBeginIndex; i < count && groups > 0; ++i, --groups) {
    ++mDirtyBeginIndex;
    UILoopListViewItemSizeGroup& group = mItemSizeGroupList[i];
    group.UpdateAllItemStartPos();
    group.mGroupStartPos = i == 0 ? 0 : mItemSizeGroupList[i - 1].mGroupEndPos;
    group.mGroupEndPos = group.mGroupStartPos + group.mGroupSize;
  }
}

float UIListViewItemPosMgr::GetItemPos(int itemIndex) {
  if (itemIndex < 0 || itemIndex >= mItemCount) return 0;
  // Only the groups up to the item's own need settling: a look-up near a change stays cheap
  // however long the list is.
  SettleThrough(itemIndex / mItemMaxCountPerGroup);
  UILoopListViewItemSizeGroup& group = mItemSizeGroupList[itemIndex / mItemMaxCountPerGroup];
  return group.mGroupStartPos + group.GetItemStartPos(itemIndex % mItemMaxCountPerGroup);
}

void UIListViewItemPosMgr::GetItemIndexAndPosAtGivenPos(float pos, int& index, float& itemPos) {
  // The search below may probe any group, so all of them need valid starts and ends.
  Update(true);
  index = 0;
  itemPos = 0;
  int lo = 0;
  int hi = static_cast<int>(mItemSizeGroupList.size()) - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    UILoopListViewItemSizeGroup& group = mItemSizeGroupList[mid];
    if (pos >= group.mGroupStartPos && pos <= group.mGroupEndPos) {
      const int slot = group.GetItemIndexByPos(pos - group.mGroupStartPos);
      if (slot < 0) return;
      index = mid * mItemMaxCountPerGroup + slot;
      itemPos = group.mGroupStartPos + group.mItemStartPosArray[slot];
      return;
    }
    if (pos > group.mGroupEndPos)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
}

}  // namespace qv

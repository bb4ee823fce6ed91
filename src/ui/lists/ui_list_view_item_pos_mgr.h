// Item sizes and start positions of a loop list along its axis, in groups of 100 items. A size
// change makes only the starts from that item to the end of its group stale; later groups just
// shift, and their starts are settled lazily (a few groups a frame, or all on a look-up). Sizes
// include the gap after the item. Main thread only.
#pragma once

#include <array>
#include <vector>

namespace qv {

// One group of up to 100 item sizes with their starts relative to the group's start.
class UILoopListViewItemSizeGroup {
 public:
  static constexpr int kCapacity = 100;

  UILoopListViewItemSizeGroup(int index, float itemDefaultSize);
  // Fills every slot with the default size; the group counts 100 items.
  void Init();
  // Items in use (1 to 100); the group's size is recomputed when the count changes.
  void SetItemCount(int count);
  // Records one size; returns the change of the group's size (0 when the size is the same).
  float SetItemSize(int index, float size);
  // The start of slot `index` relative to the group's start (settled first).
  float GetItemStartPos(int index);
  // The slot containing `pos` (relative to the group's start), or -1.
  int GetItemIndexByPos(float pos);
  // Recomputes the stale starts.
  void UpdateAllItemStartPos();
  void RecalcGroupSize();
  bool IsDirty() const { return mDirtyBeginIndex < mItemCount; }

  std::array<float, kCapacity> mItemSizeArray{};
  std::array<float, kCapacity> mItemStartPosArray{};
  int mItemCount = 0;
  int mDirtyBeginIndex = 0;
  float mGroupSize = 0;
  float mGroupStartPos = 0;
  float mGroupEndPos = 0;
  int mGroupIndex = 0;
  float mItemDefaultSize = 0;
};

class UIListViewItemPosMgr {
 public:
  static constexpr int mItemMaxCountPerGroup = UILoopListViewItemSizeGroup::kCapacity;

  explicit UIListViewItemPosMgr(float itemDefaultSize) : mItemDefaultSize(itemDefaultSize) {}
  // Sets the number of tracked items (a negative count tracks none). Kept groups keep their sizes.
  void SetItemMaxCount(int maxCount);
  // Records one item's size; an index outside the tracked items is ignored.
  void SetItemSize(int itemIndex, float size);
  // The start of an item (settling the stale groups up to its own); 0 for an index outside the
  // tracked items.
  float GetItemPos(int itemIndex);
  // The item containing `pos` and its start; index 0 and start 0 when none does.
  void GetItemIndexAndPosAtGivenPos(float pos, int& index, float& itemPos);
  // Settles stale groups: all of them, or at most two.
  void Update(bool updateAll);
  int itemCount() const { return mItemCount; }
  float totalSize() const { return mTotalSize; }

  std::vector<UILoopListViewItemSizeGroup> mItemSizeGroupList;
  int mDirtyBeginIndex = 2147483647;
  float mTotalSize = 0;
  float mItemDefaultSize = 0;

 private:
  // Settles up to `groups` stale groups, or the stale groups through `lastGroup`.
  void Settle(int groups);
  void SettleThrough(int lastGroup);

  int mItemCount = 0;
};

}  // namespace qv

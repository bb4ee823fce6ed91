// The loop list's refetches after data changes, template pool rebuilds and shown-item queries.
#include "engine/core/log.h"
#include "services/perf/game_perf.h"
#include "ui/lists/ui_loop_list_view.h"

namespace qv {

using engine::Vector3;

void UILoopListView::RefreshAllItems() {
  if (mItemList.empty() || DeferInsideFill()) return;
  GamePerfScope probe("LL_RefreshAllItems", gameObject());
  RefreshAllItemsWithFirstIndex(mItemList.front()->_itemIndex);
}

// Refetches as many items as are shown now, starting at the given index, and stops at the first
// index that yields no item. With five shown from index 10 and nothing at 12, two remain.
void UILoopListView::RefreshAllItemsWithFirstIndex(int firstItemIndex) {
  if (mItemList.empty() || DeferInsideFill()) return;
  const int count = static_cast<int>(mItemList.size());
  const Vector3 pos = mItemList.front()->transform()->localPosition;
  RecycleAllItem();
  for (int i = 0; i < count; ++i) {
    UILoopListViewItem* item = GetNewItemByIndex(firstItemIndex + i);
    if (item == nullptr) break;
    // Every item gets the old first position for now. The relayout below spaces them out and reads
    // just the first one's position, which keeps the view where it was.
    item->transform()->localPosition = PlaceAt(item, Along(pos), pos.z);
    RecordSize(item);
    mItemList.push_back(item);
  }
  UpdateContentSize();
  UpdateAllShownItemsPos();
  ClearAllTmpRecycledItem();
}

// Places a single item at the given position and leaves the rest to UpdateListView, so the number
// shown may differ from before.
void UILoopListView::RefreshAllShownItemWithFirstIndexAndPos(int firstItemIndex, Vector3 pos) {
  RecycleAllItem();
  UILoopListViewItem* item = GetNewItemByIndex(firstItemIndex);
  if (item == nullptr) return;
  item->transform()->localPosition = PlaceAt(item, Along(pos), pos.z);
  RecordSize(item);
  mItemList.push_back(item);
  UpdateContentSize();
  UpdateAllShownItemsPos();
  UpdateListView(mDistanceForRecycle0, mDistanceForRecycle1, mDistanceForNew0, mDistanceForNew1);
  ClearAllTmpRecycledItem();
}

// Replaces one shown item in its slot. Shown indices are consecutive, so with a first index of 5,
// item 7 sits in slot 2. When no new item comes back, the whole shown range is refetched, because
// the erased slot breaks that run of indices.
void UILoopListView::RefreshItem(int itemIndex) {
  UILoopListViewItem* old = GetShownItemByItemIndex(itemIndex);
  if (old == nullptr || DeferInsideFill()) return;
  const int firstIndex = mItemList.front()->_itemIndex;
  const size_t slot = static_cast<size_t>(itemIndex - firstIndex);
  const Vector3 pos = old->transform()->localPosition;
  RecycleItemTmp(old);
  UILoopListViewItem* item = GetNewItemByIndex(itemIndex);
  if (item == nullptr) {
    // The recycled item leaves the shown list first, so the refetch of all items below does not
    // recycle it a second time (it would be handed out twice).
    mItemList.erase(mItemList.begin() + static_cast<std::ptrdiff_t>(slot));
    if (mItemList.empty()) {
      ClearAllTmpRecycledItem();
      return;
    }
    RefreshAllItemsWithFirstIndex(firstIndex);
    return;
  }
  mItemList[slot] = item;
  item->transform()->localPosition = PlaceAt(item, Along(pos), pos.z);
  // Looks the item up by index in the shown list, so the slot must already hold the new item.
  OnItemSizeChanged(itemIndex);
  ClearAllTmpRecycledItem();
}

// Records the new size before the content size and the layout are worked out from it. An item that
// is not shown is ignored.
void UILoopListView::OnItemSizeChanged(int itemIndex) {
  UILoopListViewItem* item = GetShownItemByItemIndex(itemIndex);
  if (item == nullptr) return;
  RecordSize(item);
  UpdateContentSize();
  UpdateAllShownItemsPos();
}

// The first template with a matching name wins, and entries without a prefab are logged and passed
// over. The result points into the config list, so it holds only while that list is unchanged.
const LoopListItemConfig* UILoopListView::GetItemPrefabConfig(const std::string& prefabName) const {
  for (const LoopListItemConfig& config : mItemPrefabConfigList) {
    if (!config.mItemPrefab) {
      engine::Debug::LogError("A item prefab is null ");
      continue;
    }
    if (config.mItemPrefab->name() == prefabName) return &config;
  }
  return nullptr;
}

void UILoopListView::OnItemPrefabChanged(const std::string& prefabName) {
  const LoopListItemConfig* config = GetItemPrefabConfig(prefabName);
  auto it = mItemPoolMap.find(prefabName);
  if (config == nullptr || it == mItemPoolMap.end()) return;
  // Stays -1 when nothing is shown, and then the pool is rebuilt without showing any item.
  int firstIndex = -1;
  Vector3 pos;
  if (!mItemList.empty()) {
    firstIndex = mItemList.front()->_itemIndex;
    pos = mItemList.front()->transform()->localPosition;
  }
  RecycleAllItem();
  // The shown items are recycled and the temporary ones flushed before the pool destroys its
  // items, so that none of the old template is still in the shown list when the new one is set up.
  ClearAllTmpRecycledItem();
  LoopListItemPool& pool = *it->second;
  pool.DestroyAllItem();
  pool.Init(config->mItemPrefab.get(), config->mPadding, config->mStartPosOffset, config->mInitCreateCount,
            mContainerTrans.get(), pool.prepare());
  if (firstIndex != -1) RefreshAllShownItemWithFirstIndexAndPos(firstIndex, pos);
}

// Works by subtraction rather than a search, which relies on the shown list holding consecutive
// indices in rising order.
UILoopListViewItem* UILoopListView::GetShownItemByItemIndex(int itemIndex) const {
  if (mItemList.empty()) return nullptr;
  const int first = mItemList.front()->_itemIndex;
  if (itemIndex < first || itemIndex > mItemList.back()->_itemIndex) return nullptr;
  return mItemList[static_cast<size_t>(itemIndex - first)];
}

UILoopListViewItem* UILoopListView::GetShownItemByIndex(int index) const {
  if (index < 0 || index >= ShownItemCount()) return nullptr;
  return mItemList[static_cast<size_t>(index)];
}

int UILoopListView::GetIndexInShownItemList(const UILoopListViewItem* item) const {
  if (item == nullptr) return -1;
  for (size_t i = 0; i < mItemList.size(); ++i)
    if (mItemList[i] == item) return static_cast<int>(i);
  return -1;
}

void UILoopListView::DoActionForEachShownItem(const ShownItemAction& action, const std::any& param) const {
  if (!action) return;
  // A copy: the action may refresh the list.
  const std::vector<UILoopListViewItem*> shown = mItemList;
  for (UILoopListViewItem* item : shown) action(item, param);
}

// The corner's enum value is the index into the world corners, which go through a buffer shared by
// all calls. A null item or a missing viewport gives a default vector, which looks the same as a
// real corner there.
Vector3 UILoopListView::GetItemCornerPosInViewPort(UILoopListViewItem* item, ItemCornerEnum corner) const {
  if (item == nullptr || !mViewPortRectTransform) return {};
  item->cachedRectTransform()->GetWorldCorners(mItemWorldCorners);
  return mViewPortRectTransform->InverseTransformPoint(mItemWorldCorners[static_cast<size_t>(corner)]);
}

}  // namespace qv

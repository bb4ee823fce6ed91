// The recycling list: on the object of an engine scroll view it fills the scroll view's content
// with item objects, but only with those in or near the viewport. Items that scroll far enough
// out go back to their template's pool; items about to come in are taken from a pool and filled
// by the scripts' callbacks. The scroll view keeps its own dynamics (drags, inertia, elastic
// bounds); the list only adds and removes items, sizes the content and, when it re-lays items
// out, moves the content by the same amount so that nothing jumps on screen.
//
// Arrangements: top to bottom, bottom to top, left to right, right to left; rows of several
// cells (grid count above 1); an endless list (a negative count); scroll-bar support (every
// item's size is tracked, so the content covers the whole list). An item is fetched when the
// reach of the end item beyond the viewport falls below the fetch distance and recycled when it
// lies beyond the larger recycle distance, so edge items do not flicker. The per-frame cost
// depends on the items in view, not on the count. Main thread only.
#pragma once

#include <any>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/eventsystem/event_data.h"
#include "services/queue/game_queue_task.h"
#include "ui/lists/click_event_listener.h"
#include "ui/lists/loop_list_item_pool.h"
#include "ui/lists/loop_list_view_init_param.h"
#include "ui/lists/ui_list_view_item_pos_mgr.h"
#include "ui/lists/ui_loop_list_view_item.h"
#include "ui/lists/ui_loop_list_view_loading_item.h"
#include "ui/widgets/ui_drag_behaviour.h"

namespace qv {

enum class LoopListArrangeType { TopToBottom = 0, BottomToTop = 1, LeftToRight = 2, RightToLeft = 3 };

// The corners of a rectangle in the order its world corners come.
enum class ItemCornerEnum { LeftBottom = 0, LeftTop = 1, RightTop = 2, RightBottom = 3 };

// Where a snap stands: no target, a target chosen, gliding to it, arrived.
enum class SnapStatus { NoTargetSet = 0, TargetHasSet = 1, SnapMoving = 2, SnapMoveFinish = 3 };

class UILoopListView : public UIDragBehaviour {
 public:
  // index -> template name; an empty name ends the list in that direction.
  using PrefabNameCallback = Callback<std::string(int)>;
  using ItemInitCallback = UILoopListViewItem::InitCallback;
  using ItemRefreshCallback = UILoopListViewItem::RefreshCallback;
  using ListItemCallback = Callback<void(UILoopListView*, UILoopListViewItem*)>;
  using ShownItemAction = Callback<void(UILoopListViewItem*, const std::any&)>;

  // The snap under way: the item it goes to, the distance the content has to travel and the
  // distance travelled so far.
  struct SnapData {
    SnapStatus mSnapStatus = SnapStatus::NoTargetSet;
    int mSnapTargetIndex = 0;
    float mTargetSnapVal = 0;
    float mCurSnapVal = 0;
    void Clear() { mSnapStatus = SnapStatus::NoTargetSet; }
  };

  // --- settings (the designer's) --------------------------------------------------------------
  std::vector<LoopListItemConfig> mItemPrefabConfigList;
  LoopListArrangeType mArrangeType = LoopListArrangeType::TopToBottom;
  bool mCenterAlign = false;
  bool mMoveContentNotFull = true;
  bool mNeedSortItemSibling = false;
  float mItemInitAsyncTime = -1;
  float mItemShowAsyncTime = -1;
  bool mItemSnapEnable = false;
  bool mSupportScrollBar = true;
  engine::Vector2 mViewPortSnapPivot;
  engine::Vector2 mItemSnapPivot;
  int mItemGridCount = 1;

  // The tuning values (see LoopListViewInitParam; the list's own snap finish threshold is 0.1).
  float mDistanceForRecycle0 = 300;
  float mDistanceForNew0 = 200;
  float mDistanceForRecycle1 = 300;
  float mDistanceForNew1 = 200;
  float mSmoothDumpRate = 0.3f;
  float mSnapFinishThreshold = 0.1f;
  float mSnapVecThreshold = 145;
  float mItemDefaultWithPaddingSize = 20;

  // Script hooks of the drag phases and of snapping.
  Action mOnBeginDragAction;
  Action mOnDragingAction;
  Action mOnEndDragAction;
  ListItemCallback mOnSnapItemFinished;
  ListItemCallback mOnSnapNearestChanged;

  // --- scripts' interface ---------------------------------------------------------------------
  // Once per list: takes the scroll view, builds the pools and shows the list from item 0.
  void InitListView(int itemTotalCount, PrefabNameCallback onGetItemPrefabName, ItemInitCallback onItemInit,
                    ItemRefreshCallback onItemRefresh, ItemInitCallback onItemGridInit,
                    ItemRefreshCallback onItemGridRefresh, const LoopListViewInitParam* initParam);
  // Sets the count (cells with grid rows); moveToIndex -1 keeps the place.
  void SetListItemCount(int itemCount, int moveToIndex = -1, bool refreshAll = false, bool asyncShow = false,
                        float moveToOffset = 0);
  // Places an item at `offset` from the viewport's leading edge and fills the viewport around it.
  void MoveToItemIndex(int itemIndex, float offset);
  // Captures the viewport now, or two frames later.
  void ResetListView();
  void SetListViewDirty();
  // Fetches and recycles until nothing changes.
  void UpdateListView(float distanceForRecycle0, float distanceForRecycle1, float distanceForNew0,
                      float distanceForNew1);
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  // Refetches the shown items (same objects, refreshed) from the first shown index. Asked for
  // from inside an item callback, the refresh of all shown items runs at the next frame.
  void RefreshAllItems();
  void RefreshAllItemsWithFirstIndex(int firstItemIndex);
  void RefreshAllShownItemWithFirstIndexAndPos(int firstItemIndex, engine::Vector3 pos);
  // Refetches one shown item.
  void RefreshItem(int itemIndex);
  // Re-records a shown item's size after the scripts resized it and re-lays the list out.
  void OnItemSizeChanged(int itemIndex);
  const LoopListItemConfig* GetItemPrefabConfig(const std::string& prefabName) const;
  // Rebuilds one template's pool and refetches.
  void OnItemPrefabChanged(const std::string& prefabName);
  UILoopListViewItem* GetShownItemByItemIndex(int itemIndex) const;
  UILoopListViewItem* GetShownItemByIndex(int index) const;
  UILoopListViewItem* GetShownItemByIndexWithoutCheck(int index) const { return mItemList[index]; }
  int GetIndexInShownItemList(const UILoopListViewItem* item) const;
  void DoActionForEachShownItem(const ShownItemAction& action, const std::any& param) const;
  engine::Vector3 GetItemCornerPosInViewPort(UILoopListViewItem* item, ItemCornerEnum corner) const;
  int ShownItemCount() const { return static_cast<int>(mItemList.size()); }
  float ViewPortSize() const { return mIsVertList ? ViewPortHeight() : ViewPortWidth(); }
  float ViewPortWidth() const;
  float ViewPortHeight() const;
  float Progress() const;
  // The shown item nearest to the viewport's snap point at the last check, -1 for none.
  int CurSnapNearestItemIndex() const { return mCurSnapNearestItemIndex; }
  // Drops the snap target (a count change, a move and a drag's start do too).
  void ClearSnapData() { mCurSnapData.Clear(); }
  // Snaps to this item once the content is slow and released (it must be shown by then).
  void SetSnapTargetItemIndex(int itemIndex);
  // Ends a snap under way (or one that can start now) in this call.
  void FinishSnapImmediately() { UpdateSnapMove(true); }
  // Stores each shown item's signed distance to the viewport's snap point.
  void UpdateAllShownItemSnapData();
  // The snap step of a frame: tracks the nearest item and glides the content to its target.
  void UpdateSnapMove(bool immediate);
  const SnapData& snapData() const { return mCurSnapData; }
  // Shows the shown items again one after another (staged), once all of them are ready.
  void AsyncShow();
  // One more nearest-item check although the content has not moved.
  void ForceSnapUpdateCheck() {
    if (mLeftSnapUpdateExtraCount <= 0) mLeftSnapUpdateExtraCount = 1;
  }

  LoopListArrangeType ArrangeType() const { return mArrangeType; }
  void set_ArrangeType(LoopListArrangeType type) { mArrangeType = type; }
  int ItemGridCount() const { return mItemGridCount; }
  void set_ItemGridCount(int count) { mItemGridCount = count; }
  bool IsVertList() const { return mIsVertList; }
  int ItemTotalCount() const { return mItemTotalCount; }
  engine::RectTransform* ContainerTrans() const { return mContainerTrans.get(); }
  engine::ScrollRect* ScrollRect() const { return mScrollRect.get(); }
  bool IsDraging() const { return mIsDraging; }
  bool ItemSnapEnable() const { return mItemSnapEnable; }
  void set_ItemSnapEnable(bool on) { mItemSnapEnable = on; }
  bool SupportScrollBar() const { return mSupportScrollBar; }
  // Changing it re-tracks the current count (so sizes always have a slot), records the shown
  // items' sizes and re-lays the list out.
  void set_SupportScrollBar(bool on);
  bool inited() const { return mListViewInited; }
  bool supportPullLoading() const { return mSupportPullLoading; }

  // --- the family's own operations ------------------------------------------------------------
  // Fetches and fills one item; null when the index or its template gives none.
  UILoopListViewItem* GetNewItemByIndex(int index);
  // Takes an item of a template from its pool, unfilled.
  UILoopListViewItem* NewListViewItem(const std::string& itemPrefabName);
  void RecycleItemTmp(UILoopListViewItem* item);
  void RecycleAllItem();
  void ClearAllTmpRecycledItem();
  // Records item size plus gap with the position manager (ignored outside the tracked items).
  void SetItemSize(int itemIndex, float itemSize, float padding);
  float GetItemPos(int itemIndex) { return mItemPosMgr ? mItemPosMgr->GetItemPos(itemIndex) : 0; }
  void GetPlusItemIndexAndPosAtGivenPos(float pos, int& index, float& itemPos);
  float GetContentPanelSize() const;
  void UpdateContentSize();
  void UpdateAllShownItemsPos();
  void CheckIfNeedUpdateItemPos();
  void AdjustPanelPos();
  // Forces a template's pivot and anchors to the arrangement's leading edge.
  void AdjustPivot(engine::RectTransform* rtf) const;
  void AdjustAnchor(engine::RectTransform* rtf) const;
  void AdjustContainerPivot(engine::RectTransform* rtf) const { AdjustPivot(rtf); }
  void AdjustContainerAnchor(engine::RectTransform* rtf) const { AdjustAnchor(rtf); }
  const std::vector<UILoopListViewItem*>& shownItems() const { return mItemList; }
  const LoopListItemPool* pool(const std::string& name) const;

  void Update() override;
  void OnDestroy() override;

 private:
  // One pass of the update: true when it changed something.
  // `timed`: the list's object, when its passes are timed (else none).
  bool UpdatePass(float recycle0, float recycle1, float new0, float new1, engine::GameObject* timed);
  void StoreDragEvent(const engine::PointerEventData& eventData);
  // The viewport's snap point along the axis, in its own space.
  float ViewPortSnapPoint() const;
  // The snap distance of the item whose leading edge is at `start`; moves `start` past it.
  float SnapDistance(UILoopListViewItem* item, float& start) const;
  // The leading edge of the first shown item in the viewport's space.
  float FirstSnapStart() const;
  // Finds the shown item nearest the snap point and reports a change.
  void UpdateSnapNearest();
  void UpdateCurSnapData();
  // Whether an along-axis content coordinate lies in the content's scroll range.
  bool InScrollRange(float along) const;
  void ListenToScrollBar();
  // The first item of an empty viewport, from the content position.
  bool FillFirstItem();
  // The item's edges in the viewport's space: top, bottom, left, right.
  struct Edges {
    float top, bottom, left, right;
  };
  Edges ItemEdges(UILoopListViewItem* item) const;
  Edges ViewPortEdges() const;
  // Along-axis coordinate of a local position, and a position with it replaced.
  float Along(engine::Vector3 p) const { return mIsVertList ? p.y : p.x; }
  engine::Vector3 PlaceAt(UILoopListViewItem* item, float along, float z = 0) const;
  // Sign of the axis in content coordinates: -1 when the list grows toward negative coordinates.
  float Direction() const;
  void RecordSize(UILoopListViewItem* item);
  // True (and the refresh deferred) when called from inside a fill callback.
  bool DeferInsideFill();
  void BuildPools();
  // Names a fetched item after its index and puts it in its child place.
  void NameAndSort(UILoopListViewItem* item) const;
  // Queues the init and show steps of a new item and hands it out unfilled.
  UILoopListViewItem* InitItemAsync(UILoopListViewItem* item, const std::string& prefabName, int index);
  bool CanInitAsync() const;
  // Hides a ready item and queues its staged show.
  void QueueStagedShow(UILoopListViewItem* item);
  bool ShowQueueRunning() const { return _asyncShowItemQueueTask && _asyncShowItemQueueTask->IsRunning(); }
  // The pull-to-load steps after a drag event and at its end.
  void OnPullLoadingDrag();
  void OnPullLoadingEndDrag();
  // The loading row at either end of the shown items, when there is one.
  UILoopListViewLoadingItem* FindPullLoadingItem() const;
  // The tracked count for a list count under the current scroll-bar setting.
  int TrackedCount(int count);

  std::map<std::string, std::unique_ptr<LoopListItemPool>> mItemPoolMap;
  std::vector<LoopListItemPool*> mItemPoolList;
  std::vector<UILoopListViewItem*> mItemList;
  PrefabNameCallback mOnGetItemPrefabName;
  ItemInitCallback mOnItemInit;
  ItemRefreshCallback mOnItemRefresh;
  ItemInitCallback mOnItemGridInit;
  ItemRefreshCallback mOnItemGridRefresh;
  engine::Ref<engine::ScrollRect> mScrollRect;
  engine::Ref<engine::RectTransform> mScrollRectTransform;
  engine::Ref<engine::RectTransform> mContainerTrans;
  engine::Ref<engine::RectTransform> mViewPortRectTransform;
  int mItemTotalCount = 0;
  int mGridTotalCount = 0;
  bool mIsVertList = false;
  std::unique_ptr<UIListViewItemPosMgr> mItemPosMgr;
  std::array<engine::Vector3, 4> mViewPortRectLocalCorners{};
  mutable std::array<engine::Vector3, 4> mItemWorldCorners{};
  int mCurReadyMinItemIndex = 0;
  int mCurReadyMaxItemIndex = 0;
  bool mNeedCheckNextMinItem = true;
  bool mNeedCheckNextMaxItem = true;
  int mListUpdateCheckFrameCount = 0;
  int mLastItemIndex = 0;
  float mLastItemPadding = 0;
  float mRealContainerSize = -1;
  int mOriginMovementType = -1;
  int mNextDirtyFrame = 0;
  bool mIsDraging = false;
  std::unique_ptr<engine::PointerEventData> mPointerEventData;
  engine::Vector3 mLastFrameContainerPos;
  engine::Vector2 mAdjustedVec;
  bool mNeedAdjustVec = false;
  bool mListViewInited = false;
  SnapData mCurSnapData;
  int mCurSnapNearestItemIndex = -1;
  int mLeftSnapUpdateExtraCount = 1;
  engine::Vector3 mLastSnapCheckPos;
  float mSmoothDumpVel = 0;
  engine::Ref<ClickEventListener> mScrollBarClickEventListener;
  bool mSupportPullLoading = false;
  engine::Ref<UILoopListViewLoadingItem> mPullLoadingItem;
  engine::Ref<GameQueueTask> _newItemQueueTask;
  engine::Ref<GameQueueTask> _asyncShowItemQueueTask;
  // Depth of the scripts' fill callbacks running now; a refresh asked for inside one is run at
  // the next frame instead (it would refetch the item being filled).
  int mFillDepth = 0;
  bool mRefreshAllPending = false;
};

}  // namespace qv

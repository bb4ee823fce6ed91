/*
 * Keeps a window of pooled items over a long list on one axis: each frame it recycles items far
 * outside the viewport and adds items near its edges until a pass changes nothing. InitListView
 * has to come first, since it builds the pools and stores the callbacks that the fetches use.
 * Shown items stay in mItemList in index order, and an added item is placed from its neighbour's
 * position. With scroll-bar support their sizes also go to the position manager, which finds the
 * item to start from when the window is empty.
 */
#include "ui/lists/ui_loop_list_view.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/facades.h"
#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/ui/controls/scrollbar.h"
#include "engine/ui/eventsystem/event_system.h"
#include "engine/ui/layout/layout_group.h"
#include "services/perf/game_perf.h"
#include "services/perf/game_perf_switcher.h"
#include "ui/framework/ui_screen_adpter.h"

namespace qv {

using engine::Debug;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using Arrange = LoopListArrangeType;

namespace {

// Bounds the loop in UpdateListView, where adding and recycling could otherwise feed each other
// without end. Counting starts at 1, so at most 9998 passes run.
constexpr int kMaxUpdatePasses = 9999;

// Whether a template's item component is a pull-to-load row.
bool TemplateHasLoadingItem(const nlohmann::json& components) {
  // A row counts by its component type or by a true boolean flag in its fields; a flag that is
  // absent or of another type counts as false.
  return std::any_of(components.begin(), components.end(), [](const nlohmann::json& c) {
    if (!c.is_object()) return false;
    const std::string type = c.value("type", "");
    if (type == "UILoopListViewLoadingItem") return true;
    if (type != "UILoopListViewItem") return false;
    const auto fields = c.find("fields");
    if (fields == c.end() || !fields->is_object()) return false;
    const auto flag = fields->find("_isLoadingItem");
    return flag != fields->end() && flag->is_boolean() && flag->get<bool>();
  });
}

}  // namespace

// --- set-up ------------------------------------------------------------------------------------

void UILoopListView::InitListView(int itemTotalCount, PrefabNameCallback onGetItemPrefabName,
                                  ItemInitCallback onItemInit, ItemRefreshCallback onItemRefresh,
                                  ItemInitCallback onItemGridInit, ItemRefreshCallback onItemGridRefresh,
                                  const LoopListViewInitParam* initParam) {
  GamePerfScope probe("LL_InitListView", gameObject());
  if (initParam != nullptr) {
    mDistanceForRecycle0 = initParam->mDistanceForRecycle0;
    mDistanceForNew0 = initParam->mDistanceForNew0;
    mDistanceForRecycle1 = initParam->mDistanceForRecycle1;
    mDistanceForNew1 = initParam->mDistanceForNew1;
    mSmoothDumpRate = initParam->mSmoothDumpRate;
    mSnapFinishThreshold = initParam->mSnapFinishThreshold;
    mSnapVecThreshold = initParam->mSnapVecThreshold;
    mItemDefaultWithPaddingSize = initParam->mItemDefaultWithPaddingSize;
  }
  mScrollRect = gameObject()->GetComponent<engine::ScrollRect>();
  // Leaving here keeps mListViewInited unset, so later calls of SetListItemCount and Update return
  // at once.
  if (!mScrollRect) {
    Debug::LogError("ListView Init Failed! ScrollRect component not found!");
    return;
  }
  // The gap between the two distances keeps an item from being added and let go in turn. With
  // recycle 300 and new 200, a row is prepended while the first row's top lies less than 200 past
  // the edge; its own bottom then sits near 200, short of 300, and it stays.
  if (mDistanceForRecycle0 <= mDistanceForNew0)
    Debug::LogError("mDistanceForRecycle0 should be bigger than mDistanceForNew0");
  if (mDistanceForRecycle1 <= mDistanceForNew1)
    Debug::LogError("mDistanceForRecycle1 should be bigger than mDistanceForNew1");
  ClearSnapData();
  mItemPosMgr = std::make_unique<UIListViewItemPosMgr>(mItemDefaultWithPaddingSize);
  mScrollRectTransform = gameObject()->GetComponent<RectTransform>();
  mContainerTrans = mScrollRect->content();
  mViewPortRectTransform = mScrollRect->viewport() != nullptr ? mScrollRect->viewport() : mScrollRectTransform.get();
  using Visibility = engine::ScrollRect::ScrollbarVisibility;
  if (mScrollRect->horizontalScrollbar() != nullptr &&
      mScrollRect->horizontalScrollbarVisibility() == Visibility::AutoHideAndExpandViewport)
    Debug::LogError("ScrollRect.horizontalScrollbarVisibility cannot be set to AutoHideAndExpandViewport");
  if (mScrollRect->verticalScrollbar() != nullptr &&
      mScrollRect->verticalScrollbarVisibility() == Visibility::AutoHideAndExpandViewport)
    Debug::LogError("ScrollRect.verticalScrollbarVisibility cannot be set to AutoHideAndExpandViewport");
  // A layout group on the container would place the children itself and override the positions set
  // by the update pass.
  if (mContainerTrans) {
    if (auto* layout = mContainerTrans->gameObject()->GetComponent<engine::LayoutGroup>())
      engine::DestroyImmediate(layout);
  }
  // Rests on the order of the enum: values 0 and 1 are the vertical arrangements, those above 1
  // the horizontal ones.
  mIsVertList = static_cast<int>(mArrangeType) < 2;
  mScrollRect->set_horizontal(static_cast<int>(mArrangeType) > 1);
  mScrollRect->set_vertical(mIsVertList);
  ListenToScrollBar();
  {
    GamePerfScope poolProbe("LL_InitListView_Pool", gameObject());
    BuildPools();
  }
  mOnGetItemPrefabName = std::move(onGetItemPrefabName);
  mOnItemInit = std::move(onItemInit);
  mOnItemRefresh = std::move(onItemRefresh);
  mOnItemGridInit = std::move(onItemGridInit);
  mOnItemGridRefresh = std::move(onItemGridRefresh);
  if (mListViewInited) Debug::LogError("LoopListView.InitListView method can be called only once.");
  // Has to be set before the count, because SetListItemCount does nothing on a list that is not
  // initialised. ResetListView also comes first, so that the viewport corners are measured before
  // items are fetched.
  mListViewInited = true;
  ResetListView();
  SetListItemCount(itemTotalCount, 0, false, false, 0);
  if (auto* adapter = gameObject()->GetComponent<UIScreenAdpter>()) {
    engine::Ref<UILoopListView> self(this);
    // The listener holds a Ref and tests it on each call, so it does nothing once the list is
    // gone.
    adapter->SetAutoWidthListener([self]() {
      if (UILoopListView* list = self.get()) list->ResetListView();
    });
  }
}

void UILoopListView::BuildPools() {
  // A bad entry is logged and skipped while the others still get pools. Pools are keyed by
  // template name, so of two templates with the same name the first one wins.
  for (const LoopListItemConfig& config : mItemPrefabConfigList) {
    engine::Template* prefab = config.mItemPrefab.get();
    if (prefab == nullptr) {
      Debug::LogError("A item prefab is null ");
      continue;
    }
    const std::string& name = prefab->name();
    if (mItemPoolMap.contains(name)) {
      Debug::LogError("A item prefab with name " + name + " has existed!");
      continue;
    }
    const nlohmann::json& components = prefab->root().value("components", nlohmann::json::array());
    const bool hasRect = std::any_of(components.begin(), components.end(), [](const nlohmann::json& c) {
      return c.is_object() && c.value("type", "") == "RectTransform";
    });
    if (!hasRect) {
      Debug::LogError(name + " RectTransform component is not found in the prefab");
      continue;
    }
    if (TemplateHasLoadingItem(components)) mSupportPullLoading = true;
    auto pool = std::make_unique<LoopListItemPool>();
    engine::Ref<UILoopListView> self(this);
    // The callback gives an item the pivot and anchors that the placement arithmetic relies on.
    pool->Init(prefab, config.mPadding, config.mStartPosOffset, config.mInitCreateCount, mContainerTrans.get(),
               [self](RectTransform* rt) {
                 if (self && rt != nullptr) {
                   self->AdjustPivot(rt);
                   self->AdjustAnchor(rt);
                 }
               });
    // The list keeps plain pointers for iteration while the map owns the pools. Each pool lives
    // behind a unique_ptr, so the pointers stay valid when the map rehashes.
    mItemPoolList.push_back(pool.get());
    mItemPoolMap.emplace(name, std::move(pool));
  }
}

// Puts the pivot on the item's leading edge, so that its local position is its start and its size
// extends away from it. Top to bottom, an item at y = -200 has its top edge 200 below the
// container's origin. The pivot across the list is kept.
void UILoopListView::AdjustPivot(RectTransform* rtf) const {
  Vector2 pivot = rtf->pivot();
  switch (mArrangeType) {
    case Arrange::TopToBottom:
      pivot.y = 1;
      break;
    case Arrange::BottomToTop:
      pivot.y = 0;
      break;
    case Arrange::LeftToRight:
      pivot.x = 0;
      break;
    case Arrange::RightToLeft:
      pivot.x = 1;
      break;
  }
  rtf->set_pivot(pivot);
}

// Both anchors along the list meet on the leading edge, so a change of the container's length does
// not stretch the items. The anchors across the list are kept.
void UILoopListView::AdjustAnchor(RectTransform* rtf) const {
  Vector2 min = rtf->anchorMin();
  Vector2 max = rtf->anchorMax();
  switch (mArrangeType) {
    case Arrange::TopToBottom:
      min.y = max.y = 1;
      break;
    case Arrange::BottomToTop:
      min.y = max.y = 0;
      break;
    case Arrange::LeftToRight:
      min.x = max.x = 0;
      break;
    case Arrange::RightToLeft:
      min.x = max.x = 1;
      break;
  }
  rtf->set_anchorMin(min);
  rtf->set_anchorMax(max);
}

const LoopListItemPool* UILoopListView::pool(const std::string& name) const {
  auto it = mItemPoolMap.find(name);
  return it != mItemPoolMap.end() ? it->second.get() : nullptr;
}

void UILoopListView::ResetListView() {
  if (!mViewPortRectTransform || !mContainerTrans) return;
  // ViewPortEdges reads these cached corners, so a change of the viewport's size reaches the
  // update pass only after another reset.
  mViewPortRectTransform->GetLocalCorners(mViewPortRectLocalCorners);
  mContainerTrans->localPosition = {};
  ForceSnapUpdateCheck();
  OnPullLoadingEndDrag();
}

// A request in frame 10 is carried out by the first Update from frame 12 on, and a further request
// before then moves it back. Zero stands for no request.
void UILoopListView::SetListViewDirty() { mNextDirtyFrame = engine::Time::frameCount() + 2; }

int UILoopListView::TrackedCount(int count) {
  // A negative count means a list without a known end, which has no total length to track.
  // Scroll-bar support is switched off by it and does not return with a later positive count.
  if (count < 0) mSupportScrollBar = false;
  return mSupportScrollBar && count > 0 ? count : 0;
}

void UILoopListView::set_SupportScrollBar(bool on) {
  if (on == mSupportScrollBar) return;
  mSupportScrollBar = on;
  // The manager tracks items only under scroll-bar support: re-track the current count, so that
  // recorded sizes always have a slot.
  if (!mListViewInited) return;
  // The count comes before the sizes, since a size for an untracked index is ignored. When support
  // is switched on, the items not shown count with the default size until they are fetched.
  mItemPosMgr->SetItemMaxCount(TrackedCount(mItemTotalCount));
  for (UILoopListViewItem* item : mItemList) RecordSize(item);
  UpdateContentSize();
  UpdateAllShownItemsPos();
}

void UILoopListView::SetListItemCount(int itemCount, int moveToIndex, bool refreshAll, bool asyncShow,
                                      float moveToOffset) {
  if (!mListViewInited) return;
  GamePerfScope probe("LL_SetListItemCount", gameObject());
  if (mItemGridCount > 1) {
    mGridTotalCount = itemCount;
    // From here on the count is in lines: 10 cells at 3 a line give 10 / 3 + 1 = 4. Going from 10
    // to 11 cells keeps 4 lines, so the count-change branch is skipped.
    itemCount = itemCount / mItemGridCount + (itemCount % mItemGridCount != 0 ? 1 : 0);
  }
  if (itemCount != mItemTotalCount) {
    ClearSnapData();
    mItemTotalCount = itemCount;
    mItemPosMgr->SetItemMaxCount(TrackedCount(itemCount));
    if (itemCount != 0) {
      mLeftSnapUpdateExtraCount = 1;
      // An earlier failed fetch may have closed either end of the list; a new count opens both
      // again.
      mNeedCheckNextMaxItem = true;
      mNeedCheckNextMinItem = true;
      // A requested index wins. Otherwise, a window reaching past the new end jumps to the last
      // item: with 50 to 58 shown and the count cut to 20, it moves to 19. A window that still
      // fits stays where it is, and an empty one starts at 0.
      if (moveToIndex != -1) {
        MoveToItemIndex(moveToIndex, moveToOffset);
      } else if (!mItemList.empty() && mItemList.back()->_itemIndex > itemCount - 1 && itemCount > 0) {
        MoveToItemIndex(itemCount - 1, 0);
      } else if (!mItemList.empty()) {
        UpdateContentSize();
        UpdateAllShownItemsPos();
      } else {
        MoveToItemIndex(0, 0);
      }
    } else {
      mCurReadyMinItemIndex = 0;
      mCurReadyMaxItemIndex = 0;
      mNeedCheckNextMaxItem = false;
      mNeedCheckNextMinItem = false;
      RecycleAllItem();
      ClearAllTmpRecycledItem();
      UpdateContentSize();
    }
  } else if (moveToIndex != -1) {
    MoveToItemIndex(moveToIndex, moveToOffset);
  }
  if (refreshAll) RefreshAllItems();
  if (asyncShow) AsyncShow();
}

// --- fetching and recycling --------------------------------------------------------------------

UILoopListViewItem* UILoopListView::NewListViewItem(const std::string& itemPrefabName) {
  auto it = mItemPoolMap.find(itemPrefabName);
  if (it == mItemPoolMap.end()) return nullptr;
  UILoopListViewItem* item = it->second->GetItem();
  if (item == nullptr) return nullptr;
  engine::Transform* t = item->transform();
  // Re-parenting keeps the world placement and so rewrites the local one; position and angles
  // therefore have to be zeroed after it, not before.
  t->SetParent(mContainerTrans.get(), true);
  t->localPosition = {};
  t->set_localEulerAngles({});
  item->_parentListView = this;
  return item;
}

UILoopListViewItem* UILoopListView::GetNewItemByIndex(int index) {
  // For the update pass a null result means that the list ends on this side. Only a positive total
  // sets an upper bound, so a negative one leaves the end open.
  if (index < 0) return nullptr;
  if (mItemTotalCount > 0 && index >= mItemTotalCount) return nullptr;
  std::string name = mOnGetItemPrefabName ? mOnGetItemPrefabName(index) : std::string();
  if (name.empty() && !mItemPrefabConfigList.empty() && mItemPrefabConfigList.front().mItemPrefab)
    name = mItemPrefabConfigList.front().mItemPrefab->name();
  if (name.empty()) return nullptr;
  UILoopListViewItem* item = NewListViewItem(name);
  if (item == nullptr) return nullptr;
  if (item->_itemInitState == 0 && CanInitAsync()) return InitItemAsync(item, name, index);
  // While the callbacks run, DeferInsideFill can see the depth and put off a full refresh, which
  // would otherwise change the shown items in the middle of a pass. It is a counter so that a
  // nested fetch does not end the outer one's protection.
  ++mFillDepth;
  if (item->_itemInitState == 0) {
    // The state goes from 0 to 1 during the init callbacks and then to -1 for ready. An item that
    // leaves its pool already at -1 skips this block and is only refreshed for its new index.
    item->_itemInitState = 1;
    if (mItemGridCount > 1) item->InitGrids(mItemGridCount);
    if (mOnItemInit) mOnItemInit(item, name, index, false);
    if (mItemGridCount > 1 && mOnItemGridInit) item->OnGridInit(mOnItemGridInit, name, index, false);
    item->SetLoadingState(1);
    item->_itemInitState = -1;
  }
  if (item->_itemId == -1) item->_itemId = item->gameObject()->GetInstanceID();
  if (item->_itemInitState == -1) {
    item->gameObject()->SetActive(true);
    item->OnItemRefresh(mOnItemRefresh, index, false);
    if (mItemGridCount > 1 && mOnItemGridRefresh)
      item->OnGridRefresh(mOnItemGridRefresh, index, mGridTotalCount, false);
  }
  --mFillDepth;
  item->_itemIndex = index;
  // The stamp marks the item as made during the current UpdateListView call, which exempts it from
  // recycling until the next call.
  item->_itemCreatedCheckFrameCount = mListUpdateCheckFrameCount;
  NameAndSort(item);
  if (item->_itemInitState == -1 && ShowQueueRunning()) QueueStagedShow(item);
  return item;
}

void UILoopListView::NameAndSort(UILoopListViewItem* item) const {
  // Names count from 1, so index 0 becomes "item_1", or "line_1" in a grid.
  item->gameObject()->set_name((mItemGridCount == 1 ? "item_" : "line_") + std::to_string(item->_itemIndex + 1));
  if (mNeedSortItemSibling) item->transform()->SetSiblingIndex(item->_itemIndex);
}

void UILoopListView::RecycleItemTmp(UILoopListViewItem* item) {
  // Only hands the item to its pool; taking it out of mItemList is up to the caller. An item whose
  // template name has no pool is left alone.
  if (item == nullptr || item->_itemPrefabName.empty()) return;
  auto it = mItemPoolMap.find(item->_itemPrefabName);
  if (it == mItemPoolMap.end()) return;
  it->second->RecycleItem(item);
  if (ShowQueueRunning()) _asyncShowItemQueueTask->CheckSameBindID(item->_itemId);
}

void UILoopListView::RecycleAllItem() {
  for (auto it = mItemList.rbegin(); it != mItemList.rend(); ++it) RecycleItemTmp(*it);
  mItemList.clear();
}

void UILoopListView::ClearAllTmpRecycledItem() {
  for (LoopListItemPool* pool : mItemPoolList) pool->ClearTmpRecycledItem();
}

void UILoopListView::SetItemSize(int itemIndex, float itemSize, float padding) {
  if (!mItemPosMgr || itemIndex < 0 || itemIndex >= mItemPosMgr->itemCount()) return;
  // The manager's sizes include the gap: an item of 50 with padding 10 is recorded as 60.
  mItemPosMgr->SetItemSize(itemIndex, itemSize + padding);
  // Equality passes too, so that a changed padding of the same last item replaces the remembered
  // one.
  if (itemIndex >= mLastItemIndex) {
    mLastItemIndex = itemIndex;
    mLastItemPadding = padding;
  }
}

// True tells the caller to stop, because the refresh has been left to the next Update.
bool UILoopListView::DeferInsideFill() {
  if (mFillDepth == 0) return false;
  mRefreshAllPending = true;
  return true;
}

void UILoopListView::RecordSize(UILoopListViewItem* item) {
  if (mSupportScrollBar) SetItemSize(item->_itemIndex, item->itemSize(), item->_padding);
}

void UILoopListView::GetPlusItemIndexAndPosAtGivenPos(float pos, int& index, float& itemPos) {
  index = 0;
  itemPos = 0;
  if (mItemPosMgr) mItemPosMgr->GetItemIndexAndPosAtGivenPos(pos, index, itemPos);
}

// --- the update pass ---------------------------------------------------------------------------

float UILoopListView::Direction() const {
  // The sign that a start distance takes as a local position: an item starting 300 along a
  // top-to-bottom list sits at y = -300, in a bottom-to-top list at y = 300.
  return mArrangeType == Arrange::TopToBottom || mArrangeType == Arrange::RightToLeft ? -1.f : 1.f;
}

Vector3 UILoopListView::PlaceAt(UILoopListViewItem* item, float along, float z) const {
  return mIsVertList ? Vector3{item->_startPosOffset, along, z} : Vector3{along, item->_startPosOffset, z};
}

UILoopListView::Edges UILoopListView::ItemEdges(UILoopListViewItem* item) const {
  item->cachedRectTransform()->GetWorldCorners(mItemWorldCorners);
  // Corners run from bottom left through top left to top right. They are converted into the
  // viewport's local space, because the cached viewport corners they are compared with are in that
  // space.
  const Vector3 lt = mViewPortRectTransform->InverseTransformPoint(mItemWorldCorners[1]);
  const Vector3 lb = mViewPortRectTransform->InverseTransformPoint(mItemWorldCorners[0]);
  const Vector3 rt = mViewPortRectTransform->InverseTransformPoint(mItemWorldCorners[2]);
  return {lt.y, lb.y, lt.x, rt.x};
}

UILoopListView::Edges UILoopListView::ViewPortEdges() const {
  const auto& c = mViewPortRectLocalCorners;
  return {c[1].y, c[0].y, c[1].x, c[2].x};
}

void UILoopListView::UpdateListView(float distanceForRecycle0, float distanceForRecycle1, float distanceForNew0,
                                    float distanceForNew1) {
  if (!mListViewInited) return;
  ++mListUpdateCheckFrameCount;
  // Only top-to-bottom passes are timed; the switch is looked up once here, not by each probe of
  // every pass.
  const auto* switcher = gameObject()->GetComponent<GamePerfSwitcher>();
  engine::GameObject* timed =
      mArrangeType == Arrange::TopToBottom && switcher != nullptr && switcher->isOpen ? gameObject() : nullptr;
  int pass = 1;
  bool changed = true;
  // One pass makes at most one change to the window and then starts over, since adding or
  // recycling an item moves the edges that the other decisions are measured from.
  while (pass < kMaxUpdatePasses && changed) {
    changed = UpdatePass(distanceForRecycle0, distanceForRecycle1, distanceForNew0, distanceForNew1, timed);
    ++pass;
  }
  if (changed) {
    Debug::LogError(
        std::string(mIsVertList ? "UpdateListView Vertical while loop " : "UpdateListView  Horizontal while loop ") +
        std::to_string(pass) + " times! something is wrong!");
  }
}

bool UILoopListView::FillFirstItem() {
  const float p = Along(mContainerTrans->localPosition);
  // The distance scrolled from the start, with a pull beyond the start counted as 0. Top to bottom
  // with items of 60, a container at y = 250 gives 250; the manager finds item 4, starting at 240,
  // which is placed at -240. Without scroll-bar support, item 0 is placed at the scrolled distance
  // itself.
  const float s = Direction() < 0 ? std::max(p, 0.f) : -std::min(p, 0.f);
  int index = 0;
  float start = s;
  if (mSupportScrollBar) GetPlusItemIndexAndPosAtGivenPos(s, index, start);
  UILoopListViewItem* item = GetNewItemByIndex(index);
  if (item == nullptr) return false;
  RecordSize(item);
  mItemList.push_back(item);
  item->transform()->localPosition = PlaceAt(item, Direction() * start);
  UpdateContentSize();
  return true;
}

namespace {

// The four measures of one arrangement (see the update pass): how far the first item lies past
// the leading edge, the last past the trailing edge, and how far each end item still reaches.
struct Measures {
  float recycleFirst, recycleLast, appendLast, prependFirst;
};

}  // namespace

bool UILoopListView::UpdatePass(float recycle0, float recycle1, float new0, float new1, engine::GameObject* timed) {
  if (mItemTotalCount == 0) {
    if (!mItemList.empty()) RecycleAllItem();
    return false;
  }
  if (mItemList.empty()) return FillFirstItem();
  const Edges vp = ViewPortEdges();
  // Positive values lie outside the viewport. Top to bottom with edges at 0 and -600, a first item
  // whose bottom is at 350 gives recycleFirst 350, and a last item whose bottom is at -700 gives
  // appendLast 100.
  const auto measure = [&](UILoopListViewItem* first, UILoopListViewItem* last) {
    const Edges f = ItemEdges(first);
    const Edges l = first == last ? f : ItemEdges(last);
    switch (mArrangeType) {
      case Arrange::TopToBottom:
        return Measures{f.bottom - vp.top, vp.bottom - l.top, vp.bottom - l.bottom, f.top - vp.top};
      case Arrange::BottomToTop:
        return Measures{vp.bottom - f.top, l.bottom - vp.top, l.top - vp.top, vp.bottom - f.bottom};
      case Arrange::LeftToRight:
        return Measures{vp.left - f.right, l.left - vp.right, l.right - vp.right, vp.left - f.left};
      case Arrange::RightToLeft:
        return Measures{f.left - vp.right, vp.left - l.right, vp.left - l.left, f.right - vp.right};
    }
    return Measures{};
  };
  UILoopListViewItem* first = mItemList.front();
  UILoopListViewItem* last = mItemList.back();
  const Measures m = measure(first, last);
  const auto recycle = [&](UILoopListViewItem* item, bool front) {
    if (front)
      mItemList.erase(mItemList.begin());
    else
      mItemList.pop_back();
    RecycleItemTmp(item);
    // Without scroll-bar support the manager tracks no items, so the content has to follow the
    // shown window whenever it shrinks.
    if (!mSupportScrollBar) {
      UpdateContentSize();
      CheckIfNeedUpdateItemPos();
    }
  };
  // A timed pass has three probes: recycling, appending, prepending.
  {
    GamePerfScope probe("LL_UpdateList_1", timed);
    // Nothing is recycled during a drag. The stamp test spares items made in this same update, so
    // an item just added cannot be taken away again by the next pass.
    if (!mIsDraging && first->_itemCreatedCheckFrameCount != mListUpdateCheckFrameCount && m.recycleFirst > recycle0) {
      recycle(first, true);
      return true;
    }
    if (!mIsDraging && last->_itemCreatedCheckFrameCount != mListUpdateCheckFrameCount && m.recycleLast > recycle1) {
      recycle(last, false);
      return true;
    }
  }
  const float dir = Direction();
  GamePerfScope appendProbe("LL_UpdateList_2", timed);
  if (m.appendLast < new1) {
    // Indices up to mCurReadyMaxItemIndex are known to exist and are fetched freely. Beyond it a
    // fetch is tried only while the flag is set, so the end of the list is not asked for again
    // every frame.
    if (last->_itemIndex > mCurReadyMaxItemIndex) {
      mCurReadyMaxItemIndex = last->_itemIndex;
      mNeedCheckNextMaxItem = true;
    }
    const int k = last->_itemIndex + 1;
    if (k <= mCurReadyMaxItemIndex || mNeedCheckNextMaxItem) {
      UILoopListViewItem* item = GetNewItemByIndex(k);
      if (item == nullptr) {
        // Closes this end until the flag is set again, as a count change does. The pass does not
        // return here, so prepending still gets its turn.
        mNeedCheckNextMaxItem = false;
        mCurReadyMaxItemIndex = last->_itemIndex;
        CheckIfNeedUpdateItemPos();
      } else {
        RecordSize(item);
        mItemList.push_back(item);
        // The new item starts where the last one and its gap end: top to bottom, a last item at
        // -240 with size 50 and padding 10 gives -240 - 60 = -300.
        const float along = Along(last->transform()->localPosition) + dir * (last->itemSize() + last->_padding);
        item->transform()->localPosition = PlaceAt(item, along);
        UpdateContentSize();
        CheckIfNeedUpdateItemPos();
        mCurReadyMaxItemIndex = std::max(mCurReadyMaxItemIndex, k);
        return true;
      }
    }
  }
  // Closed by hand because both probes share one scope; otherwise the time of prepending would
  // count as appending too.
  appendProbe.Close();
  GamePerfScope prependProbe("LL_UpdateList_3", timed);
  if (m.prependFirst < new0) {
    if (first->_itemIndex < mCurReadyMinItemIndex) {
      mCurReadyMinItemIndex = first->_itemIndex;
      mNeedCheckNextMinItem = true;
    }
    // In front of item 0 this is -1, for which the fetch returns null and the leading end is
    // closed.
    const int k = first->_itemIndex - 1;
    if (k >= mCurReadyMinItemIndex || mNeedCheckNextMinItem) {
      UILoopListViewItem* item = GetNewItemByIndex(k);
      if (item == nullptr) {
        mNeedCheckNextMinItem = false;
        mCurReadyMinItemIndex = first->_itemIndex;
        return false;
      }
      RecordSize(item);
      mItemList.insert(mItemList.begin(), item);
      // Here the step back is the new item's own size and gap, so it has to be filled before it is
      // placed. With the first item at -240 and a new one of 50 + 10, it lands at -180 top to
      // bottom.
      const float along = Along(first->transform()->localPosition) - dir * (item->itemSize() + item->_padding);
      item->transform()->localPosition = PlaceAt(item, along);
      UpdateContentSize();
      CheckIfNeedUpdateItemPos();
      mCurReadyMinItemIndex = std::min(mCurReadyMinItemIndex, k);
      return true;
    }
  }
  return false;
}

// --- each frame --------------------------------------------------------------------------------

void UILoopListView::Update() {
  if (!mListViewInited) return;
  if (mNextDirtyFrame > 0 && engine::Time::frameCount() >= mNextDirtyFrame) {
    ResetListView();
    mNextDirtyFrame = 0;
  }
  if (mNeedAdjustVec) {
    mNeedAdjustVec = false;
    const Vector2 v = mScrollRect->velocity();
    // The stored velocity is applied only while the scroll view still moves the same way. A
    // product of 0 or less means that it has stopped or turned, and its own velocity stands.
    if ((mIsVertList ? v.y * mAdjustedVec.y : v.x * mAdjustedVec.x) > 0) mScrollRect->set_velocity(mAdjustedVec);
  }
  if (mRefreshAllPending) {
    // Cleared before the refresh, so that a request made while it runs stays pending for the next
    // frame.
    mRefreshAllPending = false;
    RefreshAllItems();
  }
  // Settles at most two groups a frame, which spreads the cost of a size change near the start of
  // a long list.
  if (mSupportScrollBar) mItemPosMgr->Update(false);
  UpdateSnapMove(false);
  UpdateListView(mDistanceForRecycle0, mDistanceForRecycle1, mDistanceForNew0, mDistanceForNew1);
  // Comes after the passes, so that the pools' temporary items are cleared once a frame and not
  // between two passes.
  ClearAllTmpRecycledItem();
  mLastFrameContainerPos = mContainerTrans->localPosition;
}

void UILoopListView::OnDestroy() {
  // Dropping the callbacks lets go of whatever they captured.
  mOnGetItemPrefabName = nullptr;
  mOnItemInit = nullptr;
  mOnItemRefresh = nullptr;
  mOnItemGridInit = nullptr;
  mOnItemGridRefresh = nullptr;
}

// --- drags -------------------------------------------------------------------------------------

void UILoopListView::StoreDragEvent(const engine::PointerEventData& eventData) {
  // The list keeps its own copy of four fields, so it holds no pointer to the caller's event after
  // the handler returns. The copy exists from the start of a drag to its end.
  if (!mPointerEventData)
    mPointerEventData = std::make_unique<engine::PointerEventData>(engine::EventSystem::current());
  mPointerEventData->button = eventData.button;
  mPointerEventData->position = eventData.position;
  mPointerEventData->pointerPressRaycast = eventData.pointerPressRaycast;
  mPointerEventData->pointerCurrentRaycast = eventData.pointerCurrentRaycast;
}

void UILoopListView::OnBeginDrag(engine::PointerEventData& eventData) {
  if (eventData.button != engine::PointerEventData::InputButton::Left) return;
  // Holds back recycling until the drag ends; the snap data is dropped as well, so that an old
  // target does not pull against the finger.
  mIsDraging = true;
  StoreDragEvent(eventData);
  ClearSnapData();
  if (mOnBeginDragAction) mOnBeginDragAction();
}

void UILoopListView::OnDrag(engine::PointerEventData& eventData) {
  if (eventData.button != engine::PointerEventData::InputButton::Left) return;
  StoreDragEvent(eventData);
  if (mOnDragingAction) mOnDragingAction();
  OnPullLoadingDrag();
}

void UILoopListView::OnEndDrag(engine::PointerEventData& eventData) {
  if (eventData.button != engine::PointerEventData::InputButton::Left) return;
  mPointerEventData.reset();
  // The drag state is cleared before the callback and the snap check, so both already see the drag
  // as over.
  mIsDraging = false;
  if (mOnEndDragAction) mOnEndDragAction();
  ForceSnapUpdateCheck();
  OnPullLoadingEndDrag();
}

// --- viewport ----------------------------------------------------------------------------------

float UILoopListView::ViewPortWidth() const {
  // Read from the live rect, unlike the cached corners of the update pass; 0 before the list has a
  // viewport.
  return mViewPortRectTransform ? mViewPortRectTransform->rect().width : 0;
}

float UILoopListView::ViewPortHeight() const {
  return mViewPortRectTransform ? mViewPortRectTransform->rect().height : 0;
}

float UILoopListView::Progress() const {
  if (!mScrollRect) return 0;
  // The vertical value is passed on unflipped: following the scroll view's convention, 1 is the
  // top and 0 the bottom.
  return mIsVertList ? mScrollRect->verticalNormalizedPosition() : mScrollRect->horizontalNormalizedPosition();
}

}  // namespace qv

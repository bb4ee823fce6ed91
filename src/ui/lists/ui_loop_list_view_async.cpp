// The loop list's work spread over frames: new items initialised and shown one after another
// through a task queue on the list's object, and the shown items shown again in stages.
#include <memory>
#include <string>

#include "ui/lists/ui_loop_list_view.h"

namespace qv {

namespace {

// The init queue runs its first batch of new items and then refuses more: later items are
// filled at once.
constexpr int kInitQueueRuns = 1;

}  // namespace

bool UILoopListView::CanInitAsync() const {
  return mItemInitAsyncTime >= 0 && (!_newItemQueueTask || !_newItemQueueTask->isQueueExecOverTimes());
}

UILoopListViewItem* UILoopListView::InitItemAsync(UILoopListViewItem* item, const std::string& prefabName, int index) {
  if (!_newItemQueueTask) {
    _newItemQueueTask = gameObject()->AddComponent<GameQueueTask>();
    _newItemQueueTask->set_maxQueueExecTimes(kInitQueueRuns);
  }
  item->_itemInitState = 1;
  item->_itemIndex = index;
  item->_itemId = item->gameObject()->GetInstanceID();
  item->_itemCreatedCheckFrameCount = mListUpdateCheckFrameCount;
  NameAndSort(item);
  engine::Ref<UILoopListView> self(this);
  engine::Ref<UILoopListViewItem> target(item);
  // Whether the item was filled by other means before its init step came.
  auto initialisedElsewhere = std::make_shared<bool>(false);
  GameQueueTask::TaskStep init = [self, target, prefabName, initialisedElsewhere]() -> float {
    UILoopListView* list = self.get();
    UILoopListViewItem* it = target.get();
    if (list == nullptr || it == nullptr) return -1;
    if (it->_itemInitState != 1) {
      *initialisedElsewhere = true;
      return 0;
    }
    if (it->isRecycled) {
      // Back in its pool before it was filled: it is initialised when it is fetched again.
      it->_itemInitState = 0;
      return 0;
    }
    ++list->mFillDepth;
    if (list->mItemGridCount > 1) it->InitGrids(list->mItemGridCount);
    if (list->mOnItemInit) list->mOnItemInit(it, prefabName, it->_itemIndex, true);
    if (list->mItemGridCount > 1 && list->mOnItemGridInit)
      it->OnGridInit(list->mOnItemGridInit, prefabName, it->_itemIndex, true);
    it->SetLoadingState(1);
    it->_itemInitState = 2;
    --list->mFillDepth;
    return 0;
  };
  GameQueueTask::TaskStep show = [self, target, initialisedElsewhere]() -> float {
    UILoopListView* list = self.get();
    UILoopListViewItem* it = target.get();
    if (list == nullptr || it == nullptr) return -1;
    if (it->_itemInitState != 2) return 0;
    if (it->isRecycled) {
      // Filled but back in its pool: ready, so that the fetch that hands it out again refreshes
      // and shows it (it would stay blank waiting for a show step that has passed).
      it->_itemInitState = -1;
      return 0;
    }
    const bool isAsync = !*initialisedElsewhere;
    ++list->mFillDepth;
    it->gameObject()->SetActive(true);
    it->OnItemRefresh(list->mOnItemRefresh, it->_itemIndex, isAsync);
    if (list->mItemGridCount > 1 && list->mOnItemGridRefresh)
      it->OnGridRefresh(list->mOnItemGridRefresh, it->_itemIndex, list->mGridTotalCount, isAsync);
    --list->mFillDepth;
    it->_itemCreatedCheckFrameCount = list->mListUpdateCheckFrameCount;
    list->NameAndSort(it);
    it->_itemInitState = -1;
    return list->mItemInitAsyncTime;
  };
  _newItemQueueTask->ExecTask(std::move(init), std::move(show), item->_itemId);
  return item;
}

void UILoopListView::QueueStagedShow(UILoopListViewItem* item) {
  item->gameObject()->SetActive(false);
  engine::Ref<UILoopListView> self(this);
  engine::Ref<UILoopListViewItem> target(item);
  _asyncShowItemQueueTask->ExecTask(
      [self, target]() -> float {
        if (!self || !target) return -1;
        target->AsyncShow();
        return self->mItemShowAsyncTime;
      },
      item->_itemId);
}

void UILoopListView::AsyncShow() {
  if (mItemList.empty() || mItemShowAsyncTime == -1) return;
  for (UILoopListViewItem* item : mItemList)
    if (item->_itemInitState != -1) return;
  if (!_asyncShowItemQueueTask) _asyncShowItemQueueTask = gameObject()->AddComponent<GameQueueTask>();
  for (UILoopListViewItem* item : mItemList) item->gameObject()->SetActive(false);
  engine::Ref<UILoopListView> self(this);
  // The staged shows of an earlier call end first; the new ones start from the first item.
  _asyncShowItemQueueTask->CancelAll([self]() {
    UILoopListView* list = self.get();
    if (list == nullptr || !list->_asyncShowItemQueueTask) return;
    list->_asyncShowItemQueueTask->Clear();
    for (UILoopListViewItem* item : list->mItemList) list->QueueStagedShow(item);
  });
}

}  // namespace qv

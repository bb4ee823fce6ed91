// The loop list's pull-to-load row: opened by dragging the content past the list's start or end,
// loading when let go while open. Only lists laid out top to bottom or left to right react.
#include "ui/lists/ui_loop_list_view.h"

namespace qv {

using engine::Vector3;
using Arrange = LoopListArrangeType;

UILoopListViewLoadingItem* UILoopListView::FindPullLoadingItem() const {
  for (int index : {0, mItemTotalCount - 1}) {
    UILoopListViewItem* item = GetShownItemByItemIndex(index);
    if (item != nullptr && item->_isLoadingItem) return dynamic_cast<UILoopListViewLoadingItem*>(item);
  }
  return nullptr;
}

void UILoopListView::OnPullLoadingDrag() {
  if (!mSupportPullLoading) return;
  if (mPullLoadingItem) {
    const LoopListPullLoadingState state = mPullLoadingItem->loadingState();
    if (state != LoopListPullLoadingState::Pulling && state != LoopListPullLoadingState::None) return;
  } else {
    mPullLoadingItem = FindPullLoadingItem();
    if (!mPullLoadingItem) return;
  }
  UILoopListViewLoadingItem* row = mPullLoadingItem.get();
  const float size = row->loadingItemSize();
  const Vector3 c = mContainerTrans->localPosition;
  const Vector3 k = GetItemCornerPosInViewPort(row, ItemCornerEnum::LeftTop);
  const bool atStart = row->_itemIndex == 0;
  bool pulled = false;
  Vector3 openAt;
  switch (mArrangeType) {
    case Arrange::TopToBottom:
      pulled = atStart ? c.y < -size : size <= k.y + ViewPortSize();
      openAt = atStart ? Vector3{0, size, 0} : Vector3{0, -mContainerTrans->rect().height, 0};
      break;
    case Arrange::LeftToRight:
      pulled = atStart ? c.x > size : size <= ViewPortSize() - k.x;
      openAt = atStart ? Vector3{-size, 0, 0} : Vector3{mContainerTrans->rect().width, 0, 0};
      break;
    default:
      return;
  }
  if (!pulled) {
    row->SetLoadingState(static_cast<int>(LoopListPullLoadingState::None));
    return;
  }
  row->SetLoadingState(static_cast<int>(LoopListPullLoadingState::Pulling));
  // Just outside the content's start or end, where the pull shows it.
  row->transform()->localPosition = openAt;
}

void UILoopListView::OnPullLoadingEndDrag() {
  UILoopListViewLoadingItem* row = mPullLoadingItem.get();
  if (row == nullptr) return;
  const LoopListPullLoadingState state = row->loadingState();
  if (state == LoopListPullLoadingState::Loaded || state == LoopListPullLoadingState::Loading) return;
  OnItemSizeChanged(row->_itemIndex);
  if (state == LoopListPullLoadingState::Pulling)
    row->SetLoadingState(static_cast<int>(LoopListPullLoadingState::Loading));
}

}  // namespace qv

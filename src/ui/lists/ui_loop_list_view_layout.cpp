// The loop list's content size, the layout of its shown items and moving to an item.
#include <algorithm>
#include <cmath>

#include "engine/core/facades.h"
#include "engine/ui/canvas/canvas_update_registry.h"
#include "services/perf/game_perf.h"
#include "ui/lists/ui_loop_list_view.h"

namespace qv {

using engine::Vector2;
using engine::Vector3;
using Arrange = LoopListArrangeType;

// With the scroll bar on, the size covers the whole data set, taken from the position manager;
// otherwise it covers just the shown items. The gap after the last item is left out either way:
// three shown items of 100 with a padding of 10 give 330 - 10 = 320.
float UILoopListView::GetContentPanelSize() const {
  if (mSupportScrollBar && mItemPosMgr) {
    const float total = mItemPosMgr->totalSize();
    return total > 0 ? std::max(total - mLastItemPadding, 0.f) : 0;
  }
  if (mItemList.empty()) return 0;
  if (mItemList.size() == 1) return mItemList.front()->itemSize();
  float size = 0;
  for (UILoopListViewItem* item : mItemList) size += item->itemSizeWithPadding();
  return size - mItemList.back()->_padding;
}

// mOriginMovementType holds the movement type to put back, and -1 means none is held. Content
// shorter than the viewport is switched to Clamped, and the held type returns once the content
// fills the view. The test uses the real size, before centring enlarges it below.
void UILoopListView::UpdateContentSize() {
  if (!mContainerTrans || !mScrollRect) return;
  float size = GetContentPanelSize();
  const float view = ViewPortSize();
  using Movement = engine::ScrollRect::MovementType;
  if (!mMoveContentNotFull) {
    if (mOriginMovementType == -1 && mScrollRect->movementType() != Movement::Clamped && size < view) {
      mOriginMovementType = static_cast<int>(mScrollRect->movementType());
      mScrollRect->set_movementType(Movement::Clamped);
    } else if (mOriginMovementType != -1 && mScrollRect->movementType() == Movement::Clamped && size >= view) {
      mScrollRect->set_movementType(static_cast<Movement>(mOriginMovementType));
      mOriginMovementType = -1;
    }
  }
  // Centred short content is stretched to the full viewport and its real size kept for the layout.
  // With a size of 300 in a view of 500, the container becomes 500 and UpdateAllShownItemsPos
  // starts the items at an offset of (500 - 300) / 2 = 100. A value of -1 means no centring.
  if (mCenterAlign && size < view) {
    mRealContainerSize = size;
    size = view;
  } else {
    mRealContainerSize = -1;
  }
  const engine::Rect& rect = mContainerTrans->rect();
  if ((mIsVertList ? rect.height : rect.width) != size) {
    mContainerTrans->SetSizeWithCurrentAnchors(
        mIsVertList ? engine::RectTransform::Axis::Vertical : engine::RectTransform::Axis::Horizontal, size);
  }
}

// Lays the shown items end to end from the first one, then moves the content the opposite way by
// as much as the first item moved, so the items do not jump on screen. Just the first item's old
// position counts; whatever positions the others had are overwritten.
void UILoopListView::UpdateAllShownItemsPos() {
  if (mItemList.empty()) return;
  const Vector3 pos = mContainerTrans->localPosition;
  // A paused frame (no time) gives no velocity: dividing by it would hand the scroll view
  // an infinite or undefined one.
  const double dt = engine::Time::unscaledDeltaTime();
  // Measured before the content is shifted below, so that the correction itself does not count as
  // scrolling speed.
  mAdjustedVec = dt > 0 ? Vector2{static_cast<float>((pos.x - mLastFrameContainerPos.x) / dt),
                                  static_cast<float>((pos.y - mLastFrameContainerPos.y) / dt)}
                        : Vector2{};
  const float dir = Direction();
  float start = 0;
  if (mSupportScrollBar)
    start = dir * GetItemPos(mItemList.front()->_itemIndex);
  else if (mRealContainerSize != -1)
    start = dir * (ViewPortSize() - mRealContainerSize) / 2;
  UILoopListViewItem* first = mItemList.front();
  const float shift = start - Along(first->transform()->localPosition);
  float along = start;
  for (UILoopListViewItem* item : mItemList) {
    item->transform()->localPosition = PlaceAt(item, along);
    along += dir * (item->itemSize() + item->_padding);
  }
  // If the first item stood at -250 and now starts at 0, the shift is 250 and the content goes
  // down by 250, which leaves that item at the same place in the viewport.
  if (shift != 0) {
    Vector3 content = mContainerTrans->localPosition;
    (mIsVertList ? content.y : content.x) -= shift;
    mContainerTrans->localPosition = content;
  }
  // The content may just have moved under a held pointer, so the drag is begun again from the new
  // position and the velocity measured above is set again after it.
  if (mIsDraging && mPointerEventData) {
    mScrollRect->OnBeginDrag(*mPointerEventData);
    mScrollRect->Rebuild(engine::CanvasUpdate::PostLayout);
    mScrollRect->set_velocity(mAdjustedVec);
    mNeedAdjustVec = true;
  }
}

// Decides whether the shown items still fit the content. A relayout is due when the first item
// passes the content's start or the last passes its end, and also when the first or last ready
// index is not exactly on its edge. Top to bottom with a size of 500, a last item whose bottomY is
// -520 gives 500 < 520 and triggers it.
void UILoopListView::CheckIfNeedUpdateItemPos() {
  if (mItemList.empty()) return;
  const float size = GetContentPanelSize();
  UILoopListViewItem* f = mItemList.front();
  UILoopListViewItem* l = mItemList.back();
  const bool firstIsMin = f->_itemIndex == mCurReadyMinItemIndex;
  const bool lastIsMax = l->_itemIndex == mCurReadyMaxItemIndex;
  bool relayout = false;
  switch (mArrangeType) {
    case Arrange::TopToBottom:
      relayout = f->topY() > 0 || (firstIsMin && f->topY() != 0) || size < -l->bottomY() ||
                 (lastIsMax && size != -l->bottomY());
      break;
    case Arrange::BottomToTop:
      relayout =
          f->bottomY() < 0 || (firstIsMin && f->bottomY() != 0) || size < l->topY() || (lastIsMax && l->topY() != size);
      break;
    case Arrange::LeftToRight:
      relayout =
          f->leftX() < 0 || (firstIsMin && f->leftX() != 0) || size < l->rightX() || (lastIsMax && l->rightX() != size);
      break;
    case Arrange::RightToLeft:
      relayout = f->rightX() > 0 || (firstIsMin && f->rightX() != 0) || size < -l->leftX() ||
                 (lastIsMax && size != -l->leftX());
      break;
  }
  if (relayout) UpdateAllShownItemsPos();
}

// Rebuilds the shown list around one item: places that item, lets UpdateListView fill in the
// neighbours, then has AdjustPanelPos close gaps at the ends. A negative index or an empty list
// still stops the scrolling and the snap, but keeps the items. An index past a positive total
// becomes the last one.
void UILoopListView::MoveToItemIndex(int itemIndex, float offset) {
  if (!mListViewInited) return;
  GamePerfScope probe("LL_Move", gameObject());
  GamePerfScope stopProbe("LL_Move_Stop", gameObject());
  mScrollRect->StopMovement();
  ClearSnapData();
  if (itemIndex < 0 || mItemTotalCount == 0) return;
  const float view = ViewPortSize();
  offset = std::clamp(offset, 0.f, view);
  if (mItemTotalCount >= 1 && itemIndex >= mItemTotalCount) itemIndex = mItemTotalCount - 1;
  const float p = Along(mContainerTrans->localPosition);
  // Turns the wanted distance from the viewport's start into a content position. With a negative
  // direction, content at 300 and an offset of 20 give -320, which is 20 past the viewport's
  // start.
  const float target = Direction() < 0 ? -std::max(p, 0.f) - offset : offset - std::min(p, 0.f);
  RecycleAllItem();
  UILoopListViewItem* item = GetNewItemByIndex(itemIndex);
  if (item == nullptr) {
    ClearAllTmpRecycledItem();
    return;
  }
  item->transform()->localPosition = PlaceAt(item, target);
  RecordSize(item);
  mItemList.push_back(item);
  stopProbe.Close();
  {
    GamePerfScope contentProbe("LL_Move_UpdateContent", gameObject());
    UpdateContentSize();
  }
  {
    GamePerfScope updateProbe("LL_Move_UpdateListView", gameObject());
    // The first two distances are for recycling and the last two for creating. The extra 100 keeps
    // an item just created at the edge from being recycled straight away.
    UpdateListView(view + 100, view + 100, view, view);
  }
  GamePerfScope adjustProbe("LL_Move_Adjust", gameObject());
  AdjustPanelPos();
  ClearAllTmpRecycledItem();
}

// Makes at most one correction: back to the start when the content is shorter than the view or
// leaves a gap before its first item, or else a shift that closes a gap after the last item. The
// edges are read after the first relayout, because it may move the content.
void UILoopListView::AdjustPanelPos() {
  if (mItemList.empty()) return;
  UpdateAllShownItemsPos();
  const float view = ViewPortSize();
  const float size = GetContentPanelSize();
  const Edges vp = ViewPortEdges();
  const Edges f = ItemEdges(mItemList.front());
  const Edges l = ItemEdges(mItemList.back());
  const auto reset = [&]() {
    Vector3 content = mContainerTrans->localPosition;
    (mIsVertList ? content.y : content.x) = 0;
    mContainerTrans->localPosition = content;
    UILoopListViewItem* first = mItemList.front();
    first->transform()->localPosition = PlaceAt(first, 0);
    UpdateAllShownItemsPos();
  };
  // Moving the first item alone is enough, since the relayout turns it into a content shift.
  // Without a scroll bar, a first item pushed from 0 to -30 is laid out at 0 again and the content
  // moves by -30, taking the last item to the viewport's edge.
  const auto shiftFirst = [&](float e) {
    UILoopListViewItem* first = mItemList.front();
    Vector3 at = first->transform()->localPosition;
    (mIsVertList ? at.y : at.x) += e;
    first->transform()->localPosition = at;
    UpdateAllShownItemsPos();
  };
  switch (mArrangeType) {
    case Arrange::TopToBottom:
      if (view >= size || f.top < vp.top) return reset();
      if (const float e = l.bottom - vp.bottom; e > 0) shiftFirst(-e);
      break;
    case Arrange::BottomToTop:
      if (view >= size || f.bottom > vp.bottom) return reset();
      if (const float e = vp.top - l.top; e > 0) shiftFirst(e);
      break;
    case Arrange::LeftToRight:
      if (view >= size || f.left > vp.left) return reset();
      if (const float e = vp.right - l.right; e > 0) shiftFirst(e);
      break;
    case Arrange::RightToLeft:
      if (view >= size || f.right < vp.right) return reset();
      if (const float e = l.left - vp.left; e > 0) shiftFirst(-e);
      break;
  }
}

}  // namespace qv

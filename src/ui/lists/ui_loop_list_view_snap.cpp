// The loop list's snapping: which shown item is nearest the viewport's snap point, and the glide
// of the content that brings that item's snap point onto it once the content is slow and let go.
#include <cmath>
#include <limits>

#include "engine/core/facades.h"
#include "engine/core/math.h"
#include "engine/ui/controls/scrollbar.h"
#include "ui/lists/ui_loop_list_view.h"

namespace qv {

using engine::Vector3;
using Arrange = LoopListArrangeType;

// Pressing the scroll bar drops the current snap, and letting go forces a new check. The handlers
// look the list up through a reference on each call and do nothing once it is gone.
void UILoopListView::ListenToScrollBar() {
  engine::Scrollbar* bar = mIsVertList ? mScrollRect->verticalScrollbar() : mScrollRect->horizontalScrollbar();
  if (bar == nullptr) return;
  mScrollBarClickEventListener = ClickEventListener::Get(bar->gameObject());
  engine::Ref<UILoopListView> self(this);
  mScrollBarClickEventListener->SetPointerDownHandler([self](engine::GameObject*) {
    if (UILoopListView* list = self.get()) list->ClearSnapData();
  });
  mScrollBarClickEventListener->SetPointerUpHandler([self](engine::GameObject*) {
    if (UILoopListView* list = self.get()) list->ForceSnapUpdateCheck();
  });
}

// With the status already set, UpdateCurSnapData keeps this target instead of taking the nearest
// item. It also replaces a glide under way or finished.
void UILoopListView::SetSnapTargetItemIndex(int itemIndex) {
  mCurSnapData.mSnapTargetIndex = itemIndex;
  mCurSnapData.mSnapStatus = SnapStatus::TargetHasSet;
}

// Measured from the viewport's start along the layout direction. In a view of 500 with a pivot of
// 0.25, the point is 125 for a positive direction and -375 for a negative one.
float UILoopListView::ViewPortSnapPoint() const {
  const float v = ViewPortSize();
  const float p = mIsVertList ? mViewPortSnapPivot.y : mViewPortSnapPivot.x;
  return Direction() < 0 ? -(1 - p) * v : p * v;
}

float UILoopListView::FirstSnapStart() const {
  const Edges f = ItemEdges(mItemList.front());
  switch (mArrangeType) {
    case Arrange::TopToBottom:
      return f.top;
    case Arrange::BottomToTop:
      return f.bottom;
    case Arrange::LeftToRight:
      return f.left;
    case Arrange::RightToLeft:
      return f.right;
  }
  return 0;
}

// Returns the signed way from the item's snap point to the viewport's, and moves start on to the
// next item, so calls must follow list order. With a direction of -1, a start of -200, a size of
// 100, a pivot of 0.5 and a padding of 10, the point is -250 and the next start -310.
float UILoopListView::SnapDistance(UILoopListViewItem* item, float& start) const {
  const float z = item->itemSize();
  const float q = mIsVertList ? mItemSnapPivot.y : mItemSnapPivot.x;
  const float point = Direction() < 0 ? start - z * (1 - q) : start + z * q;
  start += Direction() * (z + item->_padding);
  return ViewPortSnapPoint() - point;
}

void UILoopListView::UpdateAllShownItemSnapData() {
  if (!mItemSnapEnable || mItemList.empty()) return;
  float start = FirstSnapStart();
  for (UILoopListViewItem* item : mItemList) item->_distanceWithViewPortSnapCenter = SnapDistance(item, start);
}

void UILoopListView::UpdateSnapNearest() {
  int nearest = -1;
  // The arrangement may have been changed since the axes were set: no item is nearest then.
  if ((static_cast<int>(mArrangeType) < 2) == mIsVertList) {
    float start = FirstSnapStart();
    float best = std::numeric_limits<float>::max();
    for (UILoopListViewItem* item : mItemList) {
      const float d = std::abs(SnapDistance(item, start));
      // Along the list the distances shrink and then grow, so the first one that is not smaller
      // ends the search. On a tie the earlier item stays nearest.
      if (!(d < best)) break;
      best = d;
      nearest = item->_itemIndex;
    }
  }
  const int previous = mCurSnapNearestItemIndex;
  mCurSnapNearestItemIndex = nearest;
  if (nearest != previous && nearest != -1 && mOnSnapNearestChanged)
    mOnSnapNearestChanged(this, GetShownItemByItemIndex(nearest));
}

// Prepares a glide: without a set target it takes the nearest shown item, then stores the distance
// to travel and starts progress at 0. A moving or finished snap is left alone until its data is
// cleared or a new target is set. A target that is no longer shown clears the snap.
void UILoopListView::UpdateCurSnapData() {
  SnapData& snap = mCurSnapData;
  if (mItemList.empty()) {
    snap.Clear();
    return;
  }
  if (snap.mSnapStatus == SnapStatus::SnapMoving || snap.mSnapStatus == SnapStatus::SnapMoveFinish) return;
  if (snap.mSnapStatus == SnapStatus::NoTargetSet) {
    if (GetShownItemByItemIndex(mCurSnapNearestItemIndex) == nullptr) return;
    snap.mSnapTargetIndex = mCurSnapNearestItemIndex;
    snap.mSnapStatus = SnapStatus::TargetHasSet;
  }
  UILoopListViewItem* target = GetShownItemByItemIndex(snap.mSnapTargetIndex);
  if (target == nullptr) {
    snap.Clear();
    return;
  }
  UpdateAllShownItemSnapData();
  snap.mTargetSnapVal = target->_distanceWithViewPortSnapCenter;
  snap.mCurSnapVal = 0;
  snap.mSnapStatus = SnapStatus::SnapMoving;
}

// Tells whether a content position keeps the viewport covered. Top to bottom, with the viewport's
// bottom at -500 and a content height of 800, positions from 0 to 300 pass. Content shorter than
// the view has no valid position.
bool UILoopListView::InScrollRange(float along) const {
  const engine::Rect& content = mContainerTrans->rect();
  const Edges vp = ViewPortEdges();
  switch (mArrangeType) {
    case Arrange::TopToBottom:
      return along >= 0 && along <= vp.bottom + content.height;
    case Arrange::BottomToTop:
      return along >= vp.top - content.height && along <= 0;
    case Arrange::LeftToRight:
      return along >= vp.right - content.width && along <= 0;
    case Arrange::RightToLeft:
      return along >= 0 && along <= vp.left + content.width;
  }
  return false;
}

void UILoopListView::UpdateSnapMove(bool immediate) {
  if (!mItemSnapEnable || mItemList.empty()) return;
  Vector3 content = mContainerTrans->localPosition;
  const float previous = Along(mLastSnapCheckPos);
  mLastSnapCheckPos = content;
  bool check = true;
  // Content that has not moved needs no new search for the nearest item, except for the few extra
  // checks still counted. The glide below goes on either way.
  if (Along(content) == previous) {
    if (mLeftSnapUpdateExtraCount <= 0)
      check = false;
    else
      --mLeftSnapUpdateExtraCount;
  }
  if (check) UpdateSnapNearest();
  if (mScrollBarClickEventListener && mScrollBarClickEventListener->IsPressed()) return;
  if (mIsDraging) return;
  const float velocity = mIsVertList ? mScrollRect->velocity().y : mScrollRect->velocity().x;
  if (!(std::abs(velocity) < mSnapVecThreshold)) return;
  UpdateCurSnapData();
  SnapData& snap = mCurSnapData;
  if (snap.mSnapStatus != SnapStatus::SnapMoving) return;
  // Left-over scrolling speed would move the content on top of the glide.
  if (velocity != 0) mScrollRect->StopMovement();
  const float old = snap.mCurSnapVal;
  snap.mCurSnapVal =
      engine::SmoothDamp(old, snap.mTargetSnapVal, mSmoothDumpVel, mSmoothDumpRate,
                         std::numeric_limits<float>::infinity(), static_cast<float>(engine::Time::deltaTime()));
  float along = Along(content);
  // The content moves by the difference between steps, not to a stored position, so a relayout
  // that shifts it midway does no harm. Going from 30 to 42 of 50 adds 12, while finishing from 30
  // adds the remaining 20.
  if (immediate || std::abs(snap.mTargetSnapVal - snap.mCurSnapVal) < mSnapFinishThreshold) {
    // The rest of the way from where the content stands, so that it ends on the snap point
    // (the last smoothing step is part of that rest, not left out of it).
    along += snap.mTargetSnapVal - old;
    snap.mCurSnapVal = snap.mTargetSnapVal;
    snap.mSnapStatus = SnapStatus::SnapMoveFinish;
    if (mOnSnapItemFinished) {
      if (UILoopListViewItem* item = GetShownItemByItemIndex(mCurSnapNearestItemIndex)) mOnSnapItemFinished(this, item);
    }
  } else {
    along += snap.mCurSnapVal - old;
  }
  // A step that would take the content past its start or end is not applied.
  if (!InScrollRange(along)) return;
  (mIsVertList ? content.y : content.x) = along;
  mContainerTrans->localPosition = content;
}

}  // namespace qv

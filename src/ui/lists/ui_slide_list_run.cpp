// The slide list over time: runs, auto play, and the press, swipe and drag steps.
#include <cmath>

#include "ui/lists/ui_slide_list.h"

namespace qv {

namespace {

// The auto-play lock: free, held by a drag, held by a press.
constexpr int kFree = 0;
constexpr int kDragLock = 1;
constexpr int kPressLock = 2;

}  // namespace

bool UISlideList::StartRun(int s, int distance, float intervalOffset) {
  if (IsRunning() || s == _curSelectItemIndex || distance == 0) return false;
  const double now = Now();
  _runningStartTime = now - _runningDuration * intervalOffset / distance;
  _runningTime = 0;
  _runningBeginSelectItemIndex = _curSelectItemIndex;
  _runningTargetSelectItemIndex = s;
  _runningInterval = static_cast<float>(distance) - intervalOffset;
  _runningIntervalOffset = intervalOffset;
  _runningEase = preferEaseFunc();
  _lastAutoPlayTime = now;
  return true;
}

void UISlideList::Update() {
  AutoPlayStep();
  RunStep();
}

void UISlideList::RunStep() {
  if (!IsRunning()) return;
  _runningTime = Now() - _runningStartTime;
  if (_runningTime < _runningDuration) {
    const float x =
        _runningIntervalOffset +
        _runningInterval * _runningEase(static_cast<float>(_runningTime / static_cast<double>(_runningDuration)));
    // Past half an item the slots belong to the next index and sit back by the rest of it.
    float fraction = std::fmod(x, 1.0f);
    int index = static_cast<int>(std::trunc(x)) + _runningBeginSelectItemIndex;
    if (fraction > 0.5f) {
      ++index;
      fraction -= 1;
    } else if (fraction < -0.5f) {
      --index;
      fraction += 1;
    }
    SelectItem(index, true, true, fraction, false, 0);
    return;
  }
  _runningInterval = 0;
  _runningIntervalOffset = 0;
  _runningStartTime = 0;
  _runningTime = 0;
  SelectItem(_runningTargetSelectItemIndex, true, true, 0, false, 0);
  _runningBeginSelectItemIndex = 0;
  _runningTargetSelectItemIndex = 0;
}

void UISlideList::AutoPlayStep() {
  if (_autoPlayLockStatus != kFree || _autoPlayInterval == 0) return;
  if (_isLoop && _totalItemCount <= 0) return;
  if (Now() - _lastAutoPlayTime < _autoPlayInterval) return;
  const int next = _curSelectItemIndex + 1;
  RunToItem(next < _totalItemCount ? next : 0);
}

// --- press and drag ----------------------------------------------------------------------------

void UISlideList::Unlock(int status) {
  if (_autoPlayLockStatus != status) return;
  _autoPlayLockStatus = kFree;
  _lastAutoPlayTime = Now();
}

int UISlideList::TravelSign(const engine::PointerEventData& eventData, float threshold) const {
  const float travel = Along(eventData.position - eventData.pressPosition);
  if (std::abs(travel) <= threshold) return 0;
  return travel > 0 ? 1 : -1;
}

void UISlideList::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  if (_autoPlayLockStatus == kFree) _autoPlayLockStatus = kPressLock;
}

void UISlideList::OnBeginDrag(engine::PointerEventData& /*eventData*/) {
  if (_autoPlayLockStatus == kFree) _autoPlayLockStatus = kDragLock;
}

void UISlideList::OnPointerUp(engine::PointerEventData& eventData) {
  Unlock(kPressLock);
  if (_isDrag) return;
  // A swipe towards positive brings the previous item in.
  if (const int sign = TravelSign(eventData, kSwipeTravel)) RunToItem(_curSelectItemIndex - sign);
}

void UISlideList::OnEndDrag(engine::PointerEventData& eventData) {
  Unlock(kDragLock);
  engine::RectTransform* content = _content.get();
  if (!_isDrag || content == nullptr) return;
  engine::Vector2 anchored = content->anchoredPosition();
  const float travelled = Along(anchored);
  if (std::abs(travelled) <= _dragDistance) return;
  const int sign = TravelSign(eventData, 0) > 0 ? 1 : -1;
  // Without a step (slots of no size) the content's travel is no fraction of an item.
  const float offset = step() != 0 ? -(travelled / step()) : 0;
  if (!SelectItem(_curSelectItemIndex - sign, false, false, 0, false, offset)) return;
  (_isHorizontal ? anchored.x : anchored.y) = 0;
  content->set_anchoredPosition(anchored);
}

}  // namespace qv

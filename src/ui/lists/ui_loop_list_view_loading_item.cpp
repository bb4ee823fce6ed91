/*
 * Runs the state changes of a loop list's pull row, setting the row's size and telling listeners
 * about each change. A change to pulling opens the row, loading leaves the size as it is, and
 * other values close it. Each change raises the public event first and then the script hook with
 * the row's index. Loaded is a passing state: the row ends up in None, and the owning list then
 * refetches its items.
 */
#include "ui/lists/ui_loop_list_view_loading_item.h"

#include <array>
#include <string>

#include "services/logging/qv_debug.h"
#include "ui/lists/ui_loop_list_view.h"

namespace qv {

namespace {

const char* StateName(LoopListPullLoadingState state) {
  static constexpr std::array<const char*, 4> kNames{"None", "Loaded", "Pulling", "Loading"};
  const auto i = static_cast<size_t>(state);
  return i < kNames.size() ? kNames[i] : "None";
}

}  // namespace

void UILoopListViewLoadingItem::SetLoadingState(int state) {
  if (state == static_cast<int>(_loadingState)) return;
  QVDebug::LogWarning(std::string("SetPullLoadingState ") + StateName(_loadingState) + " " + std::to_string(state));
  // Stored before the events, so a listener that reads the state sees the new one.
  _loadingState = static_cast<LoopListPullLoadingState>(state);
  switch (_loadingState) {
    case LoopListPullLoadingState::Loading:
      _loadingEvent.Invoke();
      if (_onLoading) _onLoading(_itemIndex);
      break;
    case LoopListPullLoadingState::Pulling:
      SetRowSize(_loadingItemSize);
      _pullingEvent.Invoke();
      if (_onPulling) _onPulling(_itemIndex);
      break;
    default:
      SetRowSize(0);
      // Loaded is not kept, so setting it again later runs this branch again, while setting None
      // again returns at the top.
      _loadingState = LoopListPullLoadingState::None;
      _loadedEvent.Invoke();
      if (_onLoaded) _onLoaded(_itemIndex);
      // Tests the argument, because the stored state is already None here.
      if (state == static_cast<int>(LoopListPullLoadingState::Loaded)) {
        if (UILoopListView* list = _parentListView.get()) list->RefreshAllItems();
      }
      break;
  }
}

void UILoopListViewLoadingItem::SetLoadingEvent(int state, LoadingEventCallback onEvent) {
  switch (static_cast<LoopListPullLoadingState>(state)) {
    case LoopListPullLoadingState::Loading:
      _onLoading = std::move(onEvent);
      break;
    case LoopListPullLoadingState::Pulling:
      _onPulling = std::move(onEvent);
      break;
    default:
      _onLoaded = std::move(onEvent);
      break;
  }
}

void UILoopListViewLoadingItem::SetRowSize(float size) {
  engine::RectTransform* rt = cachedRectTransform();
  if (rt == nullptr) return;
  const UILoopListView* list = _parentListView.get();
  // A row without an owning list is sized by height.
  const bool vertical = list == nullptr || list->IsVertList();
  rt->SetSizeWithCurrentAnchors(
      vertical ? engine::RectTransform::Axis::Vertical : engine::RectTransform::Axis::Horizontal, size);
}

void UILoopListViewLoadingItem::OnDestroy() {
  UILoopListViewItem::OnDestroy();
  _onPulling = nullptr;
  _onLoading = nullptr;
  _onLoaded = nullptr;
}

}  // namespace qv

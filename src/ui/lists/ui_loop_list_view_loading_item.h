// The pull-to-load row of a loop list: an item that has no size while idle, opens to its
// loading size when the content is dragged past the list's end by more than that size
// (pulling), reports loading when let go while open, and closes again when the scripts set it
// to loaded, which makes the list refetch its shown items. Main thread only.
#pragma once

#include "engine/core/engine_event.h"
#include "ui/lists/ui_loop_list_view_item.h"

namespace qv {

enum class LoopListPullLoadingState { None = 0, Loaded = 1, Pulling = 2, Loading = 3 };

class UILoopListViewLoadingItem : public UILoopListViewItem {
 public:
  UILoopListViewLoadingItem() { _isLoadingItem = true; }

  // Moves to a state: 2 opens the row, 3 reports loading, anything else closes it (and 1, loaded,
  // refetches the list's shown items). The same state again does nothing.
  void SetLoadingState(int state) override;
  // The hook of a state, called with the row's item index: 3 loading, 2 pulling, else loaded.
  void SetLoadingEvent(int state, LoadingEventCallback onEvent) override;
  void OnDestroy() override;

  float loadingItemSize() const { return _loadingItemSize; }
  void set_loadingItemSize(float size) { _loadingItemSize = size; }
  LoopListPullLoadingState loadingState() const { return _loadingState; }
  void set_loadingState(LoopListPullLoadingState state) { _loadingState = state; }
  engine::EngineEvent<>& pullingEvent() { return _pullingEvent; }
  engine::EngineEvent<>& loadingEvent() { return _loadingEvent; }
  engine::EngineEvent<>& loadedEvent() { return _loadedEvent; }

  engine::EngineEvent<> _pullingEvent;
  engine::EngineEvent<> _loadingEvent;
  engine::EngineEvent<> _loadedEvent;
  // Size of the open row along the list's axis, and the pull that opens it.
  float _loadingItemSize = 100;
  LoopListPullLoadingState _loadingState = LoopListPullLoadingState::None;

 private:
  // Sets the row's size along the owning list's axis.
  void SetRowSize(float size);

  LoadingEventCallback _onPulling;
  LoadingEventCallback _onLoading;
  LoadingEventCallback _onLoaded;
};

}  // namespace qv

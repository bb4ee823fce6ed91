// A loop list's item: the component on every object a list's pools make. It carries the item's
// bookkeeping (index, template, initialisation state, gap, offset across the axis), its grid
// cells when the list lays rows of cells, its show events and its edges along the owning list's
// axis. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_event.h"
#include "engine/core/gameobject.h"
#include "engine/ui/rect/rect_transform.h"
#include "services/queue/callback.h"

namespace qv {

class UILoopListView;

class UILoopListViewItem : public engine::Behaviour {
 public:
  // Fill callbacks of the scripts: (item, template name, index, asynchronously) and
  // (item, index, asynchronously).
  using InitCallback = Callback<void(UILoopListViewItem*, const std::string&, int, bool)>;
  using RefreshCallback = Callback<void(UILoopListViewItem*, int, bool)>;
  using LoadingEventCallback = Callback<void(int)>;

  // Loading rows override these; a plain item ignores them.
  virtual void SetLoadingState(int /*state*/) {}
  virtual void SetLoadingEvent(int /*state*/, LoadingEventCallback /*onEvent*/) {}

  // Makes the row's children its cells when gridCount is 2 or more.
  void InitGrids(int gridCount);
  // Initialises the cells not initialised yet: cell i of line `lineIndex` gets index
  // i + lineIndex * cells.
  void OnGridInit(const InitCallback& onInit, const std::string& prefabName, int lineIndex, bool isAsync);
  // Refreshes the item, then shows it (staged when isAsync).
  void OnItemRefresh(const RefreshCallback& onRefresh, int itemIndex, bool isAsync);
  // Refreshes the row's cells; cells past totalItemCount are hidden with index -1.
  void OnGridRefresh(const RefreshCallback& onRefresh, int lineIndex, int totalItemCount, bool isAsync);
  // Shows the item in stages: selects its "AsyncShowDefault" way and raises the staged-show event.
  void AsyncShow();
  // After a staged show, raises the show event once.
  void NormalShow();
  // A designer-chosen child, or null outside the list.
  engine::GameObject* GetChild(int index) const;
  void OnDestroy() override;

  engine::RectTransform* cachedRectTransform();
  // Edges in the content's space along the owning list's axis (0 on the other axis).
  float topY();
  float bottomY();
  float leftX();
  float rightX();
  // Height for a vertical owning list, else width; 0 without a list.
  float itemSize();
  float itemSizeWithPadding() { return itemSize() + _padding; }
  const std::vector<UILoopListViewItem*>& gridItems() const { return _gridItemList; }
  engine::EngineEvent<>& showEvent() { return _showEvent; }
  engine::EngineEvent<>& asyncShowEvent() { return _asyncShowEvent; }

  engine::EngineEvent<> _showEvent;
  engine::EngineEvent<> _asyncShowEvent;
  bool _isLoadingItem = false;
  std::vector<engine::Ref<engine::GameObject>> _children;
  bool isRecycled = false;
  int _itemIndex = -1;
  int _itemId = -1;
  int _itemInitState = 0;
  std::string _itemPrefabName;
  float _padding = 0;
  float _distanceWithViewPortSnapCenter = 0;
  int _itemCreatedCheckFrameCount = 0;
  float _startPosOffset = 0;
  int _gridItemCount = 1;
  bool _isLastAsyncShow = false;
  engine::Ref<UILoopListView> _parentListView;

 private:
  void ShowAfterRefresh(bool isAsync);

  engine::Ref<engine::RectTransform> _cachedRectTransform;
  std::vector<UILoopListViewItem*> _gridItemList;
};

}  // namespace qv

/*
 * Fills, shows and measures one entry of the recycling list, which is either a plain item or a row
 * whose child objects become cells of the same type. The list first prepares a row's cells, then
 * runs the scripts' init callbacks, and on each fetch the refresh callbacks. A refresh ends in a
 * show step that raises either the staged or the normal event. The edge getters turn the local
 * position into the along-axis extents, relying on the pivot the list forces to its leading edge.
 */
#include "ui/lists/ui_loop_list_view_item.h"

#include "ui/framework/action_selector.h"
#include "ui/lists/ui_loop_list_view.h"

namespace qv {

// The row's own index must be set first, as cell indexes derive from it: with 3 cells per row, row
// 2 starts at 2 * 3 = 6. Each child becomes a cell, so the row needs exactly gridCount children
// for indexes not to overlap the next row's.
void UILoopListViewItem::InitGrids(int gridCount) {
  _gridItemCount = gridCount;
  if (gridCount < 2) return;
  _gridItemList.clear();
  const std::vector<engine::Transform*> children = transform()->children();
  for (size_t i = 0; i < children.size(); ++i) {
    engine::GameObject* child = children[i]->gameObject();
    auto* cell = child->GetOrAddComponent<UILoopListViewItem>();
    cell->_parentListView = _parentListView.get();
    cell->_itemIndex = static_cast<int>(i) + _itemIndex * gridCount;
    cell->_itemId = child->GetInstanceID();
    child->set_name("item_" + std::to_string(i + 1));
    _gridItemList.push_back(cell);
  }
}

void UILoopListViewItem::OnGridInit(const InitCallback& onInit, const std::string& prefabName, int lineIndex,
                                    bool isAsync) {
  if (!onInit) return;
  for (size_t i = 0; i < _gridItemList.size(); ++i) {
    UILoopListViewItem* cell = _gridItemList[i];
    // A cell is initialised once; later calls pass over it, whatever row it then stands for.
    if (cell->_itemInitState != 0) continue;
    const int index = static_cast<int>(i) + lineIndex * _gridItemCount;
    onInit(cell, prefabName, index, isAsync);
    cell->_itemInitState = -1;
    cell->_itemIndex = index;
  }
}

void UILoopListViewItem::OnItemRefresh(const RefreshCallback& onRefresh, int itemIndex, bool isAsync) {
  if (onRefresh) onRefresh(this, itemIndex, isAsync);
  ShowAfterRefresh(isAsync);
}

void UILoopListViewItem::OnGridRefresh(const RefreshCallback& onRefresh, int lineIndex, int totalItemCount,
                                       bool isAsync) {
  if (!onRefresh || _gridItemList.empty()) return;
  for (size_t i = 0; i < _gridItemList.size(); ++i) {
    UILoopListViewItem* cell = _gridItemList[i];
    const int index = static_cast<int>(i) + lineIndex * _gridItemCount;
    // The last row may be partly filled: with 8 items and 3 per row, row 2 covers 6, 7 and 8, and
    // the cell for 8 is hidden with index -1.
    if (index + 1 > totalItemCount) {
      cell->_itemIndex = -1;
      cell->gameObject()->SetActive(false);
      continue;
    }
    // A reused row may have hidden this cell when it last stood at the list's end.
    cell->gameObject()->SetActive(true);
    onRefresh(cell, index, isAsync);
    // Set after the callback, which must therefore use its index argument, not the cell's field.
    cell->_itemIndex = index;
  }
  ShowAfterRefresh(isAsync);
}

void UILoopListViewItem::ShowAfterRefresh(bool isAsync) {
  if (isAsync)
    AsyncShow();
  else
    NormalShow();
}

void UILoopListViewItem::AsyncShow() {
  // Staged items are deactivated while they wait in the queue.
  gameObject()->SetActive(true);
  if (auto* selector = gameObject()->GetComponent<ActionSelector>()) selector->Select("AsyncShowDefault");
  _asyncShowEvent.Invoke();
  _isLastAsyncShow = true;
}

void UILoopListViewItem::NormalShow() {
  // The normal event is raised only on the first normal show after a staged one; further refreshes
  // stay silent.
  if (!_isLastAsyncShow) return;
  _isLastAsyncShow = false;
  _showEvent.Invoke();
}

engine::GameObject* UILoopListViewItem::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(_children.size())) return nullptr;
  return _children[index].get();
}

void UILoopListViewItem::OnDestroy() {
  _gridItemList.clear();
  _showEvent.RemoveAllListeners();
  _asyncShowEvent.RemoveAllListeners();
}

engine::RectTransform* UILoopListViewItem::cachedRectTransform() {
  if (!_cachedRectTransform) _cachedRectTransform = gameObject()->GetComponent<engine::RectTransform>();
  return _cachedRectTransform.get();
}

namespace {

float Height(UILoopListViewItem& item) {
  engine::RectTransform* rt = item.cachedRectTransform();
  return rt != nullptr ? rt->rect().height : 0;
}
float Width(UILoopListViewItem& item) {
  engine::RectTransform* rt = item.cachedRectTransform();
  return rt != nullptr ? rt->rect().width : 0;
}
LoopListArrangeType ArrangeOf(const UILoopListViewItem& item) {
  const UILoopListView* list = item._parentListView.get();
  return list != nullptr ? list->ArrangeType() : LoopListArrangeType::TopToBottom;
}

}  // namespace

// Going top to bottom, y = -100 with height 40 gives top -100 and bottom -140. Horizontal lists
// get 0.
float UILoopListViewItem::topY() {
  switch (ArrangeOf(*this)) {
    case LoopListArrangeType::TopToBottom:
      return transform()->localPosition.y;
    case LoopListArrangeType::BottomToTop:
      return transform()->localPosition.y + Height(*this);
    default:
      return 0;
  }
}

float UILoopListViewItem::bottomY() {
  switch (ArrangeOf(*this)) {
    case LoopListArrangeType::TopToBottom:
      return transform()->localPosition.y - Height(*this);
    case LoopListArrangeType::BottomToTop:
      return transform()->localPosition.y;
    default:
      return 0;
  }
}

// Going right to left the position is the right edge, so the width is subtracted.
float UILoopListViewItem::leftX() {
  switch (ArrangeOf(*this)) {
    case LoopListArrangeType::LeftToRight:
      return transform()->localPosition.x;
    case LoopListArrangeType::RightToLeft:
      return transform()->localPosition.x - Width(*this);
    default:
      return 0;
  }
}

float UILoopListViewItem::rightX() {
  switch (ArrangeOf(*this)) {
    case LoopListArrangeType::LeftToRight:
      return transform()->localPosition.x + Width(*this);
    case LoopListArrangeType::RightToLeft:
      return transform()->localPosition.x;
    default:
      return 0;
  }
}

// Excludes the gap to the next item.
float UILoopListViewItem::itemSize() {
  const UILoopListView* list = _parentListView.get();
  if (list == nullptr) return 0;
  return list->IsVertList() ? Height(*this) : Width(*this);
}

}  // namespace qv

/*
 * Shows a window of a data list in a fixed set of slots and moves the selection through it. Init
 * must come first, since it takes the slots and measures the first one; SetListItemCount then sets
 * the data size and selects. A selection is bounded or wrapped, then goes either to StartRun or to
 * a jump, which works out the data index of each slot, passes it to FillSlot and ends with
 * Rescale. The jumps build on the selected index and slot left by the previous one.
 */
#include "ui/lists/ui_slide_list.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/facades.h"
#include "engine/core/gameobject.h"
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"

namespace qv {

using engine::Vector2;

// --- set-up ------------------------------------------------------------------------------------

void UISlideList::Init(ItemInitCallback onItemInit, ItemRefreshCallback onItemRefresh, ItemSelectCallback onItemSelect,
                       ItemSelectCallback onItemUnSelect) {
  _onItemInit = std::move(onItemInit);
  _onItemRefresh = std::move(onItemRefresh);
  _onItemSelect = std::move(onItemSelect);
  _onItemUnSelect = std::move(onItemUnSelect);
  _itemList.clear();
  engine::RectTransform* content = _content.get();
  if (content == nullptr) return;
  const std::vector<engine::Transform*> children = content->children();
  for (size_t i = 0; i < children.size(); ++i) {
    engine::GameObject* child = children[i]->gameObject();
    auto* item = child->GetOrAddComponent<UISlideListItem>();
    if (auto* rt = child->GetComponent<engine::RectTransform>()) {
      // Both anchors meet on the list's axis, so the slot no longer stretches with the content
      // there; the size is read after this.
      Vector2 max = rt->anchorMax();
      (_isHorizontal ? max.x : max.y) = Along(rt->anchorMin());
      rt->set_anchorMax(max);
      if (i == 0) {
        _itemSize = _isHorizontal ? rt->rect().width : rt->rect().height;
        _startPosition = _isHorizontal ? rt->localPosition.x : rt->localPosition.y;
      }
    }
    item->set_itemIndex(static_cast<int>(i));
    item->BindSlideList(this);
    _itemList.emplace_back(item);
  }
  _curSelectItemIndex = _selectTemplateIndex;
  _curSelectTemplateIndex = _selectTemplateIndex;
  _emptyCount = 0;
  _totalItemCount = static_cast<int>(_itemList.size());
  if (auto* layout = content->gameObject()->GetComponent<engine::HorizontalOrVerticalLayoutGroup>()) {
    _spacing = layout->spacing();
    // An enabled layout group would place the slots itself and undo the positions FillSlot writes,
    // so just its spacing is kept.
    layout->set_enabled(false);
  }
}

void UISlideList::SetListItemCount(int count, int selectItemIndex, bool isDirect) {
  if (count <= 0) {
    _totalItemCount = 0;
    selectItemIndex = 0;
  } else {
    _totalItemCount = count;
    // Out of 5 items, a request for 9 keeps a current selection of 3 but turns one of 7 into 0.
    if (selectItemIndex < 0 || selectItemIndex >= count)
      selectItemIndex = _curSelectItemIndex >= 0 && _curSelectItemIndex < count ? _curSelectItemIndex : 0;
  }
  SelectItem(selectItemIndex, isDirect, false, 0, false, 0);
}

UAnimation::EaseFunction UISlideList::preferEaseFunc() const {
  if (_easeFunc.hasFunc()) return _easeFunc.func();
  return &UAnimation::EaseFunc::EaseInOutCubic;
}

void UISlideList::OnItemSelect(UISlideListItem* item, int index) {
  if (_onItemSelect) _onItemSelect(item, index);
}

void UISlideList::OnItemUnSelect(UISlideListItem* item, int index) {
  if (_onItemUnSelect) _onItemUnSelect(item, index);
}

void UISlideList::OnDestroy() {
  _onItemInit = nullptr;
  _onItemRefresh = nullptr;
  _onItemSelect = nullptr;
  _onItemUnSelect = nullptr;
}

// --- selection ---------------------------------------------------------------------------------

bool UISlideList::SelectItem(int index, bool isDirect, bool isRunning, float singleInterval, bool forceSelect,
                             float intervalOffset) {
  if (_isLoop) return LoopSelectItem(index, isDirect, isRunning, singleInterval, forceSelect, intervalOffset);
  int s = index < 0 ? _curSelectItemIndex : index;
  if (s >= _totalItemCount) s = _totalItemCount - 1;
  if (s < 0 || _totalItemCount == 0) s = 0;
  if (!isDirect) return StartRun(s, s - _curSelectItemIndex, intervalOffset);
  Jump(s, isRunning, singleInterval, forceSelect);
  _lastAutoPlayTime = Now();
  return true;
}

bool UISlideList::LoopSelectItem(int index, bool isDirect, bool isRunning, float singleInterval, bool forceSelect,
                                 float intervalOffset) {
  // Wrapping by an empty data list has no result: nothing to select, run or play.
  if (_totalItemCount <= 0) return false;
  const int s = Wrap(index);
  if (!isDirect) {
    int d = s - _curSelectItemIndex;
    // Takes the shorter way round: from 1 to 9 in 10 items, 8 steps forward become 2 back. Equal
    // ways keep the direct one.
    if (std::abs(d) > std::abs(_totalItemCount - std::abs(d))) d -= _totalItemCount * (d > 0 ? 1 : -1);
    return StartRun(s, d, intervalOffset);
  }
  LoopJump(s, isRunning, singleInterval, forceSelect);
  _lastAutoPlayTime = Now();
  return true;
}

void UISlideList::Jump(int s, bool isRunning, float singleInterval, bool forceSelect) {
  const int o = _curSelectItemIndex;
  const int e = _emptyCount;
  const int t = _curSelectTemplateIndex;
  const int n = static_cast<int>(_itemList.size());
  const int z = n > 0 && _itemList[0] ? _itemList[0]->itemIndex() : 0;
  // How many slots the selection departs from the marked one near either end of the data. With 5
  // slots, slot 2 marked and 10 items, selecting 0 gives -2 and slot 0, while selecting 9 gives 2
  // and slot 4. The place passed to FillSlot subtracts it, so the selected item still appears at
  // the marked place.
  int a = 0;
  if (s < t - e)
    a = s - t + e;
  else if (s > _totalItemCount + t - n - e)
    a = s + n + e - _totalItemCount - t;
  _emptyCount = a;
  if (!isRunning)
    _runningStartTime = 0;
  else if (s != o && e == 0 && a == 0)
    Rotate(s - o);
  // b is the slot that gets s, and c is the data index of slot 0, so c + b equals s.
  const int b = o + a - z - e;
  const int c = s + z + e - a - o;
  const bool refresh = !isRunning || s != o;
  for (int i = 0; i < n; ++i) {
    if (i == b) _curSelectTemplateIndex = i;
    if (UISlideListItem* item = _itemList[i].get())
      FillSlot(item, c + i, i == b, refresh, static_cast<float>(i - a) - singleInterval, forceSelect);
  }
  Rescale(singleInterval);
  // Written last, so callbacks raised by the fills still read the previous index.
  _curSelectItemIndex = s;
}

void UISlideList::LoopJump(int s, bool isRunning, float singleInterval, bool forceSelect) {
  const int o = _curSelectItemIndex;
  if (isRunning && s != o) {
    int d = s - o;
    if (std::abs(_totalItemCount - std::abs(d)) < std::abs(d)) d -= _totalItemCount * (d > 0 ? 1 : -1);
    Rotate(d);
  } else if (!isRunning) {
    _runningStartTime = 0;
  }
  const bool refresh = !isRunning || s != o;
  for (int i = 0; i < static_cast<int>(_itemList.size()); ++i) {
    // With at least as many items as slots, just the slot already holding the selection matches s,
    // so the selected slot stays the same.
    const int k = Wrap(s + i - _curSelectTemplateIndex);
    if (k == s) _curSelectTemplateIndex = i;
    if (UISlideListItem* item = _itemList[i].get())
      FillSlot(item, k, k == s, refresh, static_cast<float>(i) - singleInterval, forceSelect);
  }
  Rescale(singleInterval);
  _curSelectItemIndex = s;
}

void UISlideList::FillSlot(UISlideListItem* item, int index, bool selected, bool refresh, float place,
                           bool forceSelect) {
  engine::Ref<UISlideListItem> alive(item);
  if (!item->isInit() && _onItemInit) {
    // Marked before the call, so a fill nested in the callback does not initialise the slot twice.
    item->set_isInit(true);
    _onItemInit(item, "", index, false);
  }
  if (alive && refresh && _onItemRefresh) _onItemRefresh(item, index, false);
  // The scripts may destroy a slot from inside a fill.
  if (!alive) return;
  item->set_position(_startPosition + place * step());
  // The index comes before the selection because set_isSelected passes it on to the list's
  // handlers.
  item->set_itemIndex(index);
  // set_isSelected ignores an unchanged state, so a forced selection of a slot that already holds
  // it is announced here.
  if (forceSelect && selected && item->isSelected()) OnItemSelect(item, index);
  item->set_isSelected(selected);
}

void UISlideList::Rotate(int turns) {
  const int n = static_cast<int>(_itemList.size());
  if (n == 0) return;
  // |turns| single moves; whole rounds bring every slot back to its place.
  const int moves = std::abs(turns) % n;
  if (turns > 0)
    std::rotate(_itemList.begin(), _itemList.begin() + moves, _itemList.end());
  else
    std::rotate(_itemList.begin(), _itemList.end() - moves, _itemList.end());
}

int UISlideList::Wrap(int index) const {
  // The remainder keeps the sign of the index: with 10 items, -1 stays -1 and then becomes 9. The
  // count must not be 0.
  const int r = index % _totalItemCount;
  return r < 0 ? r + _totalItemCount : r;
}

double UISlideList::Now() const { return engine::Time::realtimeSinceStartup(); }

// --- scale -------------------------------------------------------------------------------------

float UISlideList::SlotScale(int distance) const {
  const int last = static_cast<int>(_slideScaleList.size()) - 1;
  return _slideScaleList[distance < last ? distance : last];
}

void UISlideList::Rescale(float singleInterval) {
  if (_slideScaleList.empty()) return;
  const int t = _curSelectTemplateIndex;
  const float w = singleInterval;
  for (int i = 0; i < static_cast<int>(_itemList.size()); ++i) {
    float scale = SlotScale(std::abs(i - t));
    if (w != 0 && _runningInterval != 0) {
      // Between the scale of the slot's place and that of the neighbour it glides towards.
      const float p = _runningInterval * w;
      // FillSlot places the slots w steps back, so a positive w moves slot i towards i - 1.
      const int j = w < 0 ? i + 1 : i - 1;
      const float from = SlotScale(std::abs((p > 0 ? i : j) - t));
      const float to = SlotScale(std::abs((p < 0 ? i : j) - t));
      const float weight = p > 0 ? w : (w > 0 ? w - 1 : w + 1);
      // Either sign of p yields the same blend: with an own scale of 1, a neighbour's of 0.8 and w
      // at 0.25, the result is 0.95.
      scale = from + (to - from) * std::abs(weight);
    }
    if (UISlideListItem* item = _itemList[i].get()) item->transform()->localScale = {scale, scale, 0};
  }
}

}  // namespace qv

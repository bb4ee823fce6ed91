// The carousel: a fixed row (or column) of slots, the template children of its content, shows a
// window of a longer data list around the selected data index, which always sits at the marked
// slot. A selection jumps there or runs there: over the run's duration the slots glide and
// rescale with the ease, and each time the run crosses half an item the slots are reassigned to
// the next indices (the first slot moving to the end, or the last to the front), so a few slots
// show any number of items. Away from the loop mode the window shifts at the ends of the data so
// that the first and last items can be selected too; in loop mode the indices wrap around.
//
// A swipe (swipe mode) or a drag of the content past the drag distance (drag mode) steps to the
// neighbour; with an auto-play interval the list runs to the next item whenever that much real
// time passed untouched. The scripts fill the slots through the callbacks given to Init. Time is
// the engine's real time since start-up. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "anim/ease_func.h"
#include "anim/ease_func_selector.h"
#include "engine/ui/eventsystem/event_interfaces.h"
#include "engine/ui/rect/rect_transform.h"
#include "services/queue/callback.h"
#include "ui/lists/ui_slide_list_item.h"
#include "ui/widgets/ui_drag_behaviour.h"

namespace qv {

class UISlideList : public UIDragBehaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  // (slot, template name (empty), data index, asynchronously): the first fill of a slot.
  using ItemInitCallback = Callback<void(UISlideListItem*, const std::string&, int, bool)>;
  // (slot, data index, asynchronously): a fill of a slot with a data index.
  using ItemRefreshCallback = Callback<void(UISlideListItem*, int, bool)>;
  // (slot, data index): a slot got or lost the selection.
  using ItemSelectCallback = Callback<void(UISlideListItem*, int)>;

  // The pointer travel (pixels along the axis) beyond which a release in swipe mode steps.
  static constexpr float kSwipeTravel = 5;

  // --- designer settings ----------------------------------------------------------------------
  engine::Ref<engine::RectTransform> _content;
  int _selectTemplateIndex = 0;
  bool _isHorizontal = true;
  bool _isLoop = false;
  float _runningDuration = 0.5f;
  // 0 switches auto play off.
  float _autoPlayInterval = 0;
  UAnimation::EaseFuncSelector _easeFunc;
  // Slot scale by distance from the marked slot; the last entry serves all farther slots.
  std::vector<float> _slideScaleList;
  bool _isDrag = false;
  float _dragDistance = 50;

  // --- scripts' interface ---------------------------------------------------------------------
  // Stores the callbacks and takes the content's children as the slots. Once per list.
  void Init(ItemInitCallback onItemInit, ItemRefreshCallback onItemRefresh, ItemSelectCallback onItemSelect,
            ItemSelectCallback onItemUnSelect);
  // Sets the data count (≤ 0: none) and selects selectItemIndex, or the current selection when
  // that index is outside the data, or 0.
  void SetListItemCount(int count, int selectItemIndex, bool isDirect);
  void SelectItem(int index) { SelectItem(index, true, false, 0, false, 0); }
  void RunToItem(int index) { SelectItem(index, false, false, 0, false, 0); }
  // Jumps (isDirect) or starts a run to the index; within a run, isRunning marks the run's own
  // jumps and singleInterval is the fraction of an item the slots sit away from rest. True when
  // it jumped or a run started.
  bool SelectItem(int index, bool isDirect, bool isRunning, float singleInterval, bool forceSelect,
                  float intervalOffset);
  // The same in loop mode, where indices wrap around the data.
  bool LoopSelectItem(int index, bool isDirect, bool isRunning, float singleInterval, bool forceSelect,
                      float intervalOffset);
  bool IsRunning() const { return _runningStartTime != 0; }
  void OnItemSelect(UISlideListItem* item, int index);
  void OnItemUnSelect(UISlideListItem* item, int index);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void Update() override;
  void OnDestroy() override;

  engine::RectTransform* content() const { return _content.get(); }
  void set_content(engine::RectTransform* content) { _content = content; }
  int selectTemplateIndex() const { return _selectTemplateIndex; }
  void set_selectTemplateIndex(int index) { _selectTemplateIndex = index; }
  bool isHorizontal() const { return _isHorizontal; }
  float runningDuration() const { return _runningDuration; }
  void set_runningDuration(float seconds) { _runningDuration = seconds; }
  float autoPlayInterval() const { return _autoPlayInterval; }
  void set_autoPlayInterval(float seconds) { _autoPlayInterval = seconds; }
  // The chosen ease, or EaseInOutCubic when none is chosen.
  UAnimation::EaseFunction preferEaseFunc() const;
  const std::vector<float>& slideScaleList() const { return _slideScaleList; }
  bool isDrag() const { return _isDrag; }
  void set_isDrag(bool on) { _isDrag = on; }
  float dragDistance() const { return _dragDistance; }
  void set_dragDistance(float distance) { _dragDistance = distance; }
  int totalItemCount() const { return _totalItemCount; }

  // The slots in their current order, the selected data index and the slot that holds it.
  const std::vector<engine::Ref<UISlideListItem>>& itemList() const { return _itemList; }
  int curSelectItemIndex() const { return _curSelectItemIndex; }
  int curSelectTemplateIndex() const { return _curSelectTemplateIndex; }
  // Distance between neighbouring slots: slot size plus the content's spacing.
  float step() const { return _itemSize + _spacing; }

 private:
  // The slots' fill, place, selection and scale for a jump to the (already bounded) index s.
  void Jump(int s, bool isRunning, float singleInterval, bool forceSelect);
  void LoopJump(int s, bool isRunning, float singleInterval, bool forceSelect);
  // Fills one slot with a data index for a jump, places it `place` steps from the start and
  // marks whether it holds the selection.
  void FillSlot(UISlideListItem* item, int index, bool selected, bool refresh, float place, bool forceSelect);
  // Starts a run of `distance` items to s, `intervalOffset` of them already travelled.
  bool StartRun(int s, int distance, float intervalOffset);
  // Moves the slots by |turns| places: the first to the end for a positive count, else the last
  // to the front.
  void Rotate(int turns);
  void Rescale(float singleInterval);
  float SlotScale(int distance) const;
  void RunStep();
  void AutoPlayStep();
  // Along-axis component of a vector.
  float Along(engine::Vector2 v) const { return _isHorizontal ? v.x : v.y; }
  // Releases the auto-play lock when `status` holds it, and restarts the interval then.
  void Unlock(int status);
  // Whether the pointer moved towards positive coordinates along the axis, beyond `threshold`;
  // 0 when it did not move that far.
  int TravelSign(const engine::PointerEventData& eventData, float threshold) const;
  int Wrap(int index) const;
  double Now() const;

  int _totalItemCount = 0;
  std::vector<engine::Ref<UISlideListItem>> _itemList;
  ItemInitCallback _onItemInit;
  ItemRefreshCallback _onItemRefresh;
  ItemSelectCallback _onItemSelect;
  ItemSelectCallback _onItemUnSelect;
  float _startPosition = 0;
  float _itemSize = 0;
  float _spacing = 0;
  int _curSelectItemIndex = 0;
  int _curSelectTemplateIndex = 0;
  int _emptyCount = 0;
  float _runningInterval = 0;
  float _runningIntervalOffset = 0;
  double _runningStartTime = 0;
  double _runningTime = 0;
  int _runningBeginSelectItemIndex = 0;
  int _runningTargetSelectItemIndex = 0;
  double _lastAutoPlayTime = 0;
  int _autoPlayLockStatus = 0;
  // The ease of the run in progress, looked up once at its start.
  UAnimation::EaseFunction _runningEase;
};

}  // namespace qv

/*
 * Holds one slot's index, place and selection for the list it is bound to. The list writes these
 * while it fills the slot; in return the slot passes on selection changes, swipes and, through
 * SelectSelf, requests to run to its own item.
 */
#include "ui/lists/ui_slide_list_item.h"

#include <cmath>
#include <string>

#include "engine/core/gameobject.h"
#include "ui/lists/ui_slide_list.h"

namespace qv {

bool UISlideListItem::horizontal() const {
  const UISlideList* list = _slideList.get();
  return list == nullptr || list->isHorizontal();
}

void UISlideListItem::BindSlideList(UISlideList* list) {
  _itemTranform = gameObject()->GetComponent<engine::RectTransform>();
  _slideList = list;
  // Read after the list is stored, because horizontal() falls back to true without one.
  const bool alongX = horizontal();
  if (engine::RectTransform* rt = _itemTranform.get()) _size = alongX ? rt->rect().width : rt->rect().height;
  _position = alongX ? transform()->localPosition.x : transform()->localPosition.y;
  _unSelectEvent.Invoke();
}

void UISlideListItem::SelectSelf() {
  if (UISlideList* list = _slideList.get()) list->RunToItem(_itemIndex);
}

void UISlideListItem::OnClickItem() { _clickEvent.Invoke(); }

void UISlideListItem::OnPointerUp(engine::PointerEventData& eventData) {
  const engine::Vector2 travel = eventData.position - eventData.pressPosition;
  // Both axes must stay below the limit: a travel of 3 by 8 goes to the list.
  if (std::abs(travel.x) < kClickTravel && std::abs(travel.y) < kClickTravel) {
    OnClickItem();
    return;
  }
  if (UISlideList* list = _slideList.get()) list->OnPointerUp(eventData);
}

void UISlideListItem::OnDestroy() {
  _selectEvent.RemoveAllListeners();
  _unSelectEvent.RemoveAllListeners();
  _clickEvent.RemoveAllListeners();
}

void UISlideListItem::set_itemIndex(int index) {
  _itemIndex = index;
  gameObject()->set_name("item_" + std::to_string(index));
}

void UISlideListItem::set_isSelected(bool selected) {
  if (selected == _isSelected) return;
  // Stored before the events, so a handler sees the new state and setting it again from there
  // raises nothing.
  _isSelected = selected;
  UISlideList* list = _slideList.get();
  if (selected) {
    _selectEvent.Invoke();
    if (list != nullptr) list->OnItemSelect(this, _itemIndex);
  } else {
    _unSelectEvent.Invoke();
    if (list != nullptr) list->OnItemUnSelect(this, _itemIndex);
  }
}

void UISlideListItem::set_position(float position) {
  _position = position;
  engine::Vector3 p = transform()->localPosition;
  (horizontal() ? p.x : p.y) = position;
  transform()->localPosition = p;
}

}  // namespace qv

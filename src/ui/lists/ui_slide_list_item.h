// One slot of a slide list: the component on every template child of the list's content. It
// knows the data index it shows, its place along the list's axis and whether it holds the
// selection, and reports clicks and selection changes through its editor events and its list.
// Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine_event.h"
#include "engine/ui/eventsystem/event_data.h"
#include "engine/ui/eventsystem/event_interfaces.h"
#include "engine/ui/rect/rect_transform.h"

namespace qv {

class UISlideList;

class UISlideListItem : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  // The travel (pixels, on each axis) below which a release is a click on the slot.
  static constexpr float kClickTravel = 5;

  // Takes its own rectangle, the list, its size and place along the list's axis, and raises the
  // unselect event (the slot starts unselected).
  void BindSlideList(UISlideList* list);
  // Runs the list to this slot's data index.
  void SelectSelf();
  // Raises the click event.
  void OnClickItem();
  // Taking the press makes the slot the receiver of its release; nothing else happens.
  void OnPointerDown(engine::PointerEventData& /*eventData*/) override {}
  // A release that barely moved is a click; any other is handed to the list (a swipe).
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnDestroy() override;

  int itemIndex() const { return _itemIndex; }
  // Also names the slot's object "item_<index>".
  void set_itemIndex(int index);
  engine::RectTransform* itemTransform() const { return _itemTranform.get(); }
  UISlideList* slideList() const { return _slideList.get(); }
  void set_slideList(UISlideList* list) { _slideList = list; }
  bool isInit() const { return _isInit; }
  void set_isInit(bool on) { _isInit = on; }
  float size() const { return _size; }
  void set_size(float size) { _size = size; }
  bool isSelected() const { return _isSelected; }
  // A change raises the select or unselect event and tells the list; the same value raises nothing.
  void set_isSelected(bool selected);
  float position() const { return _position; }
  // Moves the slot's local position on the list's axis; the other coordinates stay.
  void set_position(float position);

  // The editor events: selected, unselected, clicked.
  engine::EngineEvent<>& selectEvent() { return _selectEvent; }
  engine::EngineEvent<>& unSelectEvent() { return _unSelectEvent; }
  engine::EngineEvent<>& clickEvent() { return _clickEvent; }

 private:
  bool horizontal() const;

  engine::EngineEvent<> _selectEvent;
  engine::EngineEvent<> _unSelectEvent;
  engine::EngineEvent<> _clickEvent;
  int _itemIndex = 0;
  engine::Ref<engine::RectTransform> _itemTranform;
  engine::Ref<UISlideList> _slideList;
  bool _isInit = false;
  float _size = 0;
  bool _isSelected = false;
  float _position = 0;
};

}  // namespace qv

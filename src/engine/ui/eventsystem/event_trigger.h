// The event trigger: a component that receives every event role and passes each to the entries
// of its list that were registered for that event, as engine events with the event data.
// Designers fill the list in documents; code adds entries (EventTriggerUtil does). Entries stay
// where they are in memory while the list grows. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_event.h"
#include "engine/ui/eventsystem/event_interfaces.h"

namespace engine {

enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6,
  Scroll = 7,
  UpdateSelected = 8,
  Select = 9,
  Deselect = 10,
  Move = 11,
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
  Submit = 15,
  Cancel = 16,
};

class EventTrigger final : public Behaviour,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IInitializePotentialDragHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IDropHandler,
                           public IScrollHandler,
                           public IUpdateSelectedHandler,
                           public ISelectHandler,
                           public IDeselectHandler,
                           public IMoveHandler,
                           public ISubmitHandler,
                           public ICancelHandler {
 public:
  // The callback of an entry: it gets the event's data.
  class TriggerEvent : public EngineEvent<BaseEventData*> {};
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    TriggerEvent callback;
  };

  std::vector<std::unique_ptr<Entry>>& triggers() { return triggers_; }
  // A new entry for `id` at the end of the list.
  Entry& AddEntry(EventTriggerType id);

  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnDrop(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;
  void OnUpdateSelected(BaseEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnMove(AxisEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  void OnCancel(BaseEventData& eventData) override;

 private:
  void Execute(EventTriggerType id, BaseEventData& eventData);
  std::vector<std::unique_ptr<Entry>> triggers_;
};

}  // namespace engine

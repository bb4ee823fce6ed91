/*
 * Forwards each event role to the callbacks registered for it: every handler method passes its
 * event type and data to Execute, which walks the entry list in order. The component implements
 * all the roles, so it counts as a handler of each even while its list is empty.
 */
#include "engine/ui/eventsystem/event_trigger.h"

#include "engine/ui/eventsystem/event_data.h"

namespace engine {

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType id) {
  // Each entry has its own allocation, so the returned reference survives later growth of the
  // list. It ends when the entry is removed through triggers().
  triggers_.push_back(std::make_unique<Entry>());
  triggers_.back()->eventID = id;
  return *triggers_.back();
}

void EventTrigger::Execute(EventTriggerType id, BaseEventData& eventData) {
  // By index: a callback may add entries (or clear the list, which ends the walk).
  for (size_t i = 0; i < triggers_.size(); ++i) {
    // The entry pointer is fetched anew on each step because an added entry may reallocate the
    // vector. The size is read again too: if the last of two callbacks adds a third entry for the
    // same event, that one also runs in this walk.
    Entry* entry = triggers_[i].get();
    // Several entries may share an event, and a callback that calls Use() does not stop the later
    // ones.
    if (entry->eventID == id) entry->callback.Invoke(&eventData);
  }
}

void EventTrigger::OnPointerEnter(PointerEventData& d) { Execute(EventTriggerType::PointerEnter, d); }
void EventTrigger::OnPointerExit(PointerEventData& d) { Execute(EventTriggerType::PointerExit, d); }
void EventTrigger::OnPointerDown(PointerEventData& d) { Execute(EventTriggerType::PointerDown, d); }
void EventTrigger::OnPointerUp(PointerEventData& d) { Execute(EventTriggerType::PointerUp, d); }
void EventTrigger::OnPointerClick(PointerEventData& d) { Execute(EventTriggerType::PointerClick, d); }
void EventTrigger::OnInitializePotentialDrag(PointerEventData& d) {
  Execute(EventTriggerType::InitializePotentialDrag, d);
}
void EventTrigger::OnBeginDrag(PointerEventData& d) { Execute(EventTriggerType::BeginDrag, d); }
void EventTrigger::OnDrag(PointerEventData& d) { Execute(EventTriggerType::Drag, d); }
void EventTrigger::OnEndDrag(PointerEventData& d) { Execute(EventTriggerType::EndDrag, d); }
void EventTrigger::OnDrop(PointerEventData& d) { Execute(EventTriggerType::Drop, d); }
void EventTrigger::OnScroll(PointerEventData& d) { Execute(EventTriggerType::Scroll, d); }
void EventTrigger::OnUpdateSelected(BaseEventData& d) { Execute(EventTriggerType::UpdateSelected, d); }
void EventTrigger::OnSelect(BaseEventData& d) { Execute(EventTriggerType::Select, d); }
void EventTrigger::OnDeselect(BaseEventData& d) { Execute(EventTriggerType::Deselect, d); }
void EventTrigger::OnMove(AxisEventData& d) { Execute(EventTriggerType::Move, d); }
void EventTrigger::OnSubmit(BaseEventData& d) { Execute(EventTriggerType::Submit, d); }
void EventTrigger::OnCancel(BaseEventData& d) { Execute(EventTriggerType::Cancel, d); }

}  // namespace engine

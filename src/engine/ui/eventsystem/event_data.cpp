/*
 * Answers questions about an event by asking the event system or the raycaster it refers to, so
 * the module and selection reported are those of the moment of the call. Without a live event
 * system or raycaster the getters give null.
 */
#include "engine/ui/eventsystem/event_data.h"

#include "engine/ui/eventsystem/base_input_module.h"
#include "engine/ui/eventsystem/base_raycaster.h"
#include "engine/ui/eventsystem/event_system.h"

namespace engine {

bool RaycastResult::isValid() const { return module && gameObject; }

BaseEventData::BaseEventData(EventSystem* eventSystem) : event_system_(eventSystem) {}

EventSystem* BaseEventData::eventSystem() const { return event_system_.get(); }

BaseInputModule* BaseEventData::currentInputModule() const {
  return event_system_ ? event_system_->currentInputModule() : nullptr;
}

GameObject* BaseEventData::selectedObject() const {
  return event_system_ ? event_system_->currentSelectedGameObject() : nullptr;
}

void BaseEventData::set_selectedObject(GameObject* selected) {
  // Passing `this` lets the select and deselect handlers receive the event that caused the change.
  if (event_system_) event_system_->SetSelectedGameObject(selected, this);
}

void PointerEventData::set_pointerPress(GameObject* press) {
  // Setting the same object again must not overwrite lastPress with the current press. Going from
  // A to null makes A the last press.
  if (pointer_press_.get() == press) return;
  last_press_ = pointer_press_;
  pointer_press_ = press;
}

Camera* PointerEventData::enterEventCamera() const {
  BaseRaycaster* module = pointerCurrentRaycast.module.get();
  return module != nullptr ? module->eventCamera() : nullptr;
}

Camera* PointerEventData::pressEventCamera() const {
  BaseRaycaster* module = pointerPressRaycast.module.get();
  return module != nullptr ? module->eventCamera() : nullptr;
}

}  // namespace engine

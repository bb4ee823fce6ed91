// The event system: the current one (the most recently enabled) runs its input module every
// frame, raycasts for it, and keeps the selected object. Put it on a scene object together with
// an input module (StandaloneInputModule); canvases that pointers should reach need a
// GraphicRaycaster each. Handlers may destroy anything during dispatch, the event system
// included: processing stops where what it needs is gone. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/ui/eventsystem/event_data.h"
#include "engine/ui/rect/ui_behaviour.h"

namespace engine {

class BaseInputModule;

class EventSystem final : public UIBehaviour {
 public:
  // The current event system of the engine (null when none is enabled).
  static EventSystem* current();
  static void set_current(EventSystem* system);

  // Pixels a pointer must travel from its press before a drag begins.
  int pixelDragThreshold = 10;
  // Whether the selected object gets move, submit and cancel events from the keys.
  bool sendNavigationEvents = true;
  // Selected when the event system starts.
  Ref<GameObject> firstSelectedGameObject;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the current object and selects `selected` (null: nothing). Refused (logged) while
  // a selection is under way.
  void SetSelectedGameObject(GameObject* selected, BaseEventData* pointer = nullptr);
  bool alreadySelecting() const { return selecting_; }
  BaseInputModule* currentInputModule() const;

  // Every raycaster's hits for the pointer, best first: by raycaster priority (camera depth,
  // then sort and render order), sorting layer and order, draw order, distance, then the order
  // found.
  void RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& raycastResults);
  // Whether the pointer (the left mouse button's by default) is over an object that a raycast
  // found.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // The input modules on the event system's object are looked up again (modules call it when
  // enabled or disabled).
  void UpdateModules();

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool ModuleAlive() const;
  std::vector<Ref<BaseInputModule>> modules_;
  Ref<BaseInputModule> current_module_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  std::unique_ptr<BaseEventData> dummy_;
};

}  // namespace engine

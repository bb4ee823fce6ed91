// Input modules turn the input of a frame into events. The event system runs the first enabled
// module on its object that is supported and wants to run. This base holds what every module
// needs: the raycast results, the enter and exit of hovered objects, and the event data for
// keys and the selection. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/ui/eventsystem/event_data.h"
#include "engine/ui/rect/ui_behaviour.h"

namespace engine {

class BaseInputModule : public UIBehaviour {
 public:
  // One frame's work.
  virtual void Process() = 0;
  virtual bool IsModuleSupported() { return true; }
  virtual bool ShouldActivateModule() { return isActiveAndEnabled(); }
  virtual void ActivateModule() {}
  virtual void DeactivateModule() {}
  // Every frame, for every module of the event system, before the active one processes.
  virtual void UpdateModule() {}
  virtual bool IsPointerOverGameObject(int /*pointerId*/) const { return false; }

  // The event system on the module's object.
  EventSystem* eventSystem() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The first valid result, or an empty one.
  static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& candidates);
  // The nearest object that is `a` or an ancestor of it and also `b` or an ancestor of `b`.
  static GameObject* FindCommonRoot(GameObject* a, GameObject* b);
  // Sends exits to the hovered objects the pointer left and enters to those it came over.
  void HandlePointerExitAndEnter(PointerEventData& currentPointerData, GameObject* newEnterTarget);
  // Reset data for key and selection events.
  BaseEventData& GetBaseEventData();
  AxisEventData& GetAxisEventData(Vector2 move);
  // Whether processing may go on: the module and its event system are still alive.
  bool Alive() const;

  std::vector<RaycastResult> raycastResultCache;

 private:
  std::unique_ptr<BaseEventData> base_data_;
  std::unique_ptr<AxisEventData> axis_data_;
};

}  // namespace engine

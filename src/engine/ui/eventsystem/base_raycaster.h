// Raycasters: what finds the objects under a pointer. Every enabled raycaster of the engine is
// listed (the event system asks each of them); the graphic raycaster is the canvas UI's one.
// Main thread only.
#pragma once

#include <climits>
#include <vector>

#include "engine/ui/eventsystem/event_data.h"
#include "engine/ui/rect/ui_behaviour.h"

namespace engine {

class Camera;

class BaseRaycaster : public UIBehaviour {
 public:
  // Appends what the pointer of `eventData` hits, topmost first.
  virtual void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
  // The camera its hits are seen through (null for overlay canvases).
  virtual Camera* eventCamera() const = 0;
  // Between raycasters, hits of a higher priority come first (camera canvases: none).
  virtual int sortOrderPriority() const { return INT_MIN; }
  virtual int renderOrderPriority() const { return INT_MIN; }
  // The outermost raycaster at or above this one's object.
  BaseRaycaster* rootRaycaster();

  // The enabled raycasters of the current engine, in the order they were enabled.
  static const std::vector<BaseRaycaster*>& allRaycasters();

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override { root_cached_ = false; }
  void OnCanvasHierarchyChanged() override { root_cached_ = false; }

 private:
  Ref<BaseRaycaster> root_;
  bool root_cached_ = false;
};

}  // namespace engine

// What the event system hands to the handlers: the base event data (which event system, which
// module, whether a handler used it), pointer event data (one record per pointer, kept across
// the frames of a press) and axis event data (moves of the selection). A raycast result names
// what a pointer hit. Event data holds engine objects through Refs, so a handler that destroys
// what the data names leaves null behind, never a dangling pointer. Main thread only.
#pragma once

#include <vector>

#include "engine/core/gameobject.h"
#include "engine/core/math.h"

namespace engine {

class BaseInputModule;
class BaseRaycaster;
class Camera;
class EventSystem;

// One hit of a raycast.
struct RaycastResult {
  Ref<GameObject> gameObject;
  // The raycaster that found it.
  Ref<BaseRaycaster> module;
  // From the event camera (0 for overlay canvases).
  float distance = 0;
  // Its place in the raycaster's list.
  float index = 0;
  // Draw order among the raycaster's hits: higher is drawn later (on top).
  int depth = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  Vector3 worldPosition;
  Vector3 worldNormal;
  Vector2 screenPosition;

  // A hit whose raycaster and object are both alive.
  bool isValid() const;
  void Clear() { *this = RaycastResult{}; }
};

class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* eventSystem);
  virtual ~BaseEventData() = default;

  // Marks the event as handled.
  void Use() { used_ = true; }
  bool used() const { return used_; }
  void Reset() { used_ = false; }
  EventSystem* eventSystem() const;
  BaseInputModule* currentInputModule() const;
  GameObject* selectedObject() const;
  void set_selectedObject(GameObject* selected);

 private:
  Ref<EventSystem> event_system_;
  bool used_ = false;
};

// A move of the selection (arrow keys).
enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

class AxisEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;
  Vector2 moveVector;
  MoveDirection moveDir = MoveDirection::None;
};

// One pointer: the mouse's buttons (ids -1 left, -2 right, -3 middle) or a finger (its id).
class PointerEventData : public BaseEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  using BaseEventData::BaseEventData;

  // The object the pointer is over, and the objects it entered (that object and its ancestors).
  Ref<GameObject> pointerEnter;
  std::vector<Ref<GameObject>> hovered;
  // The object that took the press, the object that was hit, and the last object that took one.
  GameObject* pointerPress() const { return pointer_press_.get(); }
  void set_pointerPress(GameObject* press);
  Ref<GameObject> rawPointerPress;
  GameObject* lastPress() const { return last_press_.get(); }
  // The object that receives the drag (set at the press, whether or not a drag begins).
  Ref<GameObject> pointerDrag;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  // A release now would be a click: a press, and no drag since.
  bool eligibleForClick = false;
  int pointerId = -1;
  Vector2 position;
  // Movement since the last event.
  Vector2 delta;
  Vector2 pressPosition;
  // Unscaled time of the last press, and the presses in a row (each within 0.3 s of the last).
  float clickTime = 0;
  int clickCount = 0;
  Vector2 scrollDelta;
  // Whether a drag begins only past the event system's threshold (handlers may turn it off).
  bool useDragThreshold = true;
  bool dragging = false;
  InputButton button = InputButton::Left;

  // The cameras of the raycasters that found the current and the press hit (null for overlays).
  Camera* enterEventCamera() const;
  Camera* pressEventCamera() const;
  bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0; }
  bool IsScrolling() const { return scrollDelta.x * scrollDelta.x + scrollDelta.y * scrollDelta.y > 0; }

 private:
  Ref<GameObject> pointer_press_;
  Ref<GameObject> last_press_;
};

}  // namespace engine

/*
 * Polls touches, mouse and keys and turns them into events for handlers. Process first updates the
 * selected object, then handles touches or else the mouse, then the navigation keys unless the
 * event was already used. Both pointer paths fill a PointerEventData that lives in pointer_data_
 * between calls, raycast with it, and pass it through ProcessPress, ProcessMove and ProcessDrag in
 * that order. Handlers run arbitrary code, so Alive() is asked again after they ran and before the
 * module goes on.
 */
#include "engine/ui/eventsystem/standalone_input_module.h"

#include "engine/core/engine.h"
#include "engine/ui/eventsystem/event_system.h"
#include "engine/ui/eventsystem/execute_events.h"

namespace engine {

namespace {

// Presses on one object within this time count as one more click.
constexpr float kClickInterval = 0.3f;

// Compares squares, which spares a square root. With a threshold of 10, a move of (6, 8) gives 36
// + 64 = 100 and starts the drag.
bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold) {
  if (!useDragThreshold) return true;
  const Vector2 d = pressPos - currentPos;
  return d.x * d.x + d.y * d.y >= threshold * threshold;
}

}  // namespace

PointerEventData* StandaloneInputModule::GetPointerData(int pointerId) const {
  auto it = pointer_data_.find(pointerId);
  return it == pointer_data_.end() ? nullptr : it->second.get();
}

PointerEventData& StandaloneInputModule::PointerData(int pointerId, bool& created) {
  // operator[] adds an empty slot for an unknown id. The data sits behind a unique_ptr in a map,
  // so references to it stay valid when other pointers are added; ProcessMouseEvent relies on
  // that.
  std::unique_ptr<PointerEventData>& slot = pointer_data_[pointerId];
  created = slot == nullptr;
  if (created) {
    slot = std::make_unique<PointerEventData>(eventSystem());
    slot->pointerId = pointerId;
  }
  return *slot;
}

bool StandaloneInputModule::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = GetPointerData(pointerId);
  return data != nullptr && data->pointerEnter;
}

void StandaloneInputModule::RaycastFor(PointerEventData& data) {
  EventSystem* system = eventSystem();
  if (system == nullptr) return;
  system->RaycastAll(data, raycastResultCache);
  data.pointerCurrentRaycast = FindFirstRaycast(raycastResultCache);
  raycastResultCache.clear();
}

void StandaloneInputModule::Process() {
  if (!Alive()) return;
  bool usedEvent = SendUpdateEventToSelectedObject();
  if (!Alive()) return;
  // Any touch, even one that hits nothing, keeps the mouse from being processed in this call.
  if (!ProcessTouchEvents() && Alive() && Input::mousePresent()) ProcessMouseEvent();
  if (!Alive() || !eventSystem()->sendNavigationEvents) return;
  // A move is tried only if the update event was left unused, and submit or cancel only if the
  // move was too.
  if (!usedEvent) usedEvent = SendMoveEventToSelectedObject();
  if (!usedEvent && Alive()) SendSubmitEventToSelectedObject();
}

bool StandaloneInputModule::ProcessTouchEvents() {
  const int count = Input::touchCount();
  for (int i = 0; i < count && Alive(); ++i) {
    const Touch touch = Input::GetTouch(i);
    // A finger keeps its data between touches, so that taps in a row count up their clicks.
    bool created = false;
    PointerEventData& data = PointerData(touch.fingerId, created);
    data.Reset();
    // A finger seen for the first time counts as pressed whatever its phase, so the press state is
    // set up before any move or drag.
    const bool pressed = created || touch.phase == TouchPhase::Began;
    const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    // data.position still holds where this finger was last, so it must be read before the next
    // line. A finger lifted at (100, 100) and put down at (400, 300) would otherwise report a
    // delta of (300, 200).
    data.delta = pressed ? Vector2{} : touch.position - data.position;
    data.position = touch.position;
    data.button = PointerEventData::InputButton::Left;
    if (touch.phase == TouchPhase::Canceled) {
      // Without a hit the release below finds no click handler and no drop target, yet pointer up
      // and end of drag are still sent.
      data.pointerCurrentRaycast.Clear();
    } else {
      RaycastFor(data);
    }
    ProcessPress(data, pressed, released, true);
    if (!Alive()) return true;
    // ProcessPress has already ended the hover; ProcessMove would enter the object again.
    if (released) continue;
    ProcessMove(data);
    if (Alive()) ProcessDrag(data);
  }
  return count > 0;
}

void StandaloneInputModule::ProcessMouseEvent() {
  bool created = false;
  PointerEventData& left = PointerData(kMouseLeftId, created);
  left.Reset();
  const Vector2 pos = Input::mousePosition();
  // New data starts at the mouse's position, so the first delta is zero.
  if (created) left.position = pos;
  left.delta = pos - left.position;
  left.position = pos;
  left.scrollDelta = Input::mouseScrollDelta();
  left.button = PointerEventData::InputButton::Left;
  RaycastFor(left);

  // The other buttons share the left one's position and hit.
  const struct {
    int id;
    // The index Input knows the button by; `id` is the key in pointer_data_.
    int button;
    PointerEventData::InputButton input;
  } buttons[] = {{kMouseLeftId, 0, PointerEventData::InputButton::Left},
                 {kMouseRightId, 1, PointerEventData::InputButton::Right},
                 {kMouseMiddleId, 2, PointerEventData::InputButton::Middle}};
  for (const auto& b : buttons) {
    if (!Alive()) return;
    PointerEventData& data = b.id == kMouseLeftId ? left : PointerData(b.id, created);
    if (b.id != kMouseLeftId) {
      data.Reset();
      data.position = left.position;
      data.delta = left.delta;
      data.scrollDelta = left.scrollDelta;
      data.pointerCurrentRaycast = left.pointerCurrentRaycast;
      // The left button comes first in the list and its ProcessMove has run by now, so the others
      // compare their release with the current hover instead of one kept from an earlier call.
      data.pointerEnter = left.pointerEnter;
      data.button = b.input;
    }
    ProcessPress(data, Input::GetMouseButtonDown(b.button), Input::GetMouseButtonUp(b.button), false);
    if (!Alive()) return;
    // The three buttons share one hover, so only the left one sends exits and enters.
    if (b.id == kMouseLeftId) ProcessMove(data);
    if (Alive()) ProcessDrag(data);
  }
  if (!Alive() || !left.IsScrolling()) return;
  // The target found already has a scroll handler, so ExecuteHierarchy stops at it; with no target
  // nothing is sent.
  GameObject* target = ExecuteEvents::GetEventHandler<IScrollHandler>(left.pointerCurrentRaycast.gameObject.get());
  ExecuteEvents::ExecuteHierarchy(target, left, ExecuteEvents::scrollHandler);
}

void StandaloneInputModule::ProcessPress(PointerEventData& data, bool pressed, bool released, bool touch) {
  // Handlers run between the uses of this object, so it is held as a Ref and read anew each time.
  Ref<GameObject> currentOverGo = data.pointerCurrentRaycast.gameObject;
  if (pressed) {
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Comes before pointer down, so that a handler which selects its own object there does not
    // have that selection dropped again.
    DeselectIfSelectionChanged(currentOverGo.get(), data);
    if (!Alive()) return;
    // A finger has no hover before it lands, so the enter is sent here, ahead of pointer down.
    if (touch && data.pointerEnter.get() != currentOverGo.get()) {
      HandlePointerExitAndEnter(data, currentOverGo.get());
      if (!Alive()) return;
    }
    GameObject* pressedGo =
        ExecuteEvents::ExecuteHierarchy(currentOverGo.get(), data, ExecuteEvents::pointerDownHandler);
    if (!Alive()) return;
    // Lets an object with only a click handler take the press, which the click test at release
    // requires.
    if (pressedGo == nullptr) pressedGo = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo.get());
    const float now = static_cast<float>(Engine::Current().unscaledTime());
    // Measured from press to press, and against the previous press, so it must run before the new
    // one is stored. Presses on one object at 1.00, 1.25 and 1.60 s count 1, 2 and 1: the last gap
    // is 0.35 s.
    if (pressedGo != nullptr && pressedGo == data.lastPress() && now - data.clickTime < kClickInterval) {
      ++data.clickCount;
    } else {
      data.clickCount = 1;
    }
    data.set_pointerPress(pressedGo);
    data.rawPointerPress = currentOverGo;
    data.clickTime = now;
    // Searched from the hit, not from pressedGo, so the drag target can be another object, such as
    // a scrolling list around a pressed button.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo.get());
    if (data.pointerDrag) ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::initializePotentialDrag);
    if (!Alive()) return;
  }
  if (!released) return;
  // A null press, as after a drag took over, is no problem: Execute returns false for a null
  // target.
  ExecuteEvents::Execute(data.pointerPress(), data, ExecuteEvents::pointerUpHandler);
  if (!Alive()) return;
  // The nearest click handler above the release point is compared, so pressing on one child of a
  // button and releasing on another still clicks.
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo.get());
  if (data.pointerPress() != nullptr && data.pointerPress() == clickHandler && data.eligibleForClick) {
    ExecuteEvents::Execute(data.pointerPress(), data, ExecuteEvents::pointerClickHandler);
  } else if (data.pointerDrag && data.dragging) {
    ExecuteEvents::ExecuteHierarchy(currentOverGo.get(), data, ExecuteEvents::dropHandler);
  }
  if (!Alive()) return;
  // The press state is cleared only after up, click and drop have been sent, since their handlers
  // receive this data. The drag fields stay until the end of the drag has been sent.
  data.eligibleForClick = false;
  data.set_pointerPress(nullptr);
  data.rawPointerPress = nullptr;
  if (data.pointerDrag && data.dragging)
    ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::endDragHandler);
  if (!Alive()) return;
  data.dragging = false;
  data.pointerDrag = nullptr;
  if (touch) {
    // A lifted finger is over nothing.
    HandlePointerExitAndEnter(data, nullptr);
  } else if (currentOverGo.get() != data.pointerEnter.get()) {
    // When the object under the mouse differs from the hovered one, the old hover is ended first
    // and the current one is then entered afresh.
    HandlePointerExitAndEnter(data, nullptr);
    if (Alive()) HandlePointerExitAndEnter(data, currentOverGo.get());
  }
}

void StandaloneInputModule::ProcessMove(PointerEventData& data) {
  HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
}

void StandaloneInputModule::ProcessDrag(PointerEventData& data) {
  if (!data.IsPointerMoving() || !data.pointerDrag) return;
  // Once the drag has begun the call goes on, so the first drag step follows in the same call.
  // pressPosition stays where the press was, so slow movement adds up to the threshold.
  if (!data.dragging && ShouldStartDrag(data.pressPosition, data.position,
                                        static_cast<float>(eventSystem()->pixelDragThreshold), data.useDragThreshold)) {
    ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::beginDragHandler);
    if (!Alive()) return;
    data.dragging = true;
    data.eligibleForClick = false;  // a drag began: no click can follow
  }
  if (!data.dragging) return;
  // The press ends on an object that does not drag itself.
  if (data.pointerPress() != data.pointerDrag.get()) {
    // For a button inside a draggable list, the button gets its pointer up here and loses the
    // press. Later steps come here again with a null press, and Execute then does nothing.
    ExecuteEvents::Execute(data.pointerPress(), data, ExecuteEvents::pointerUpHandler);
    if (!Alive()) return;
    data.set_pointerPress(nullptr);
    data.rawPointerPress = nullptr;
  }
  ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::dragHandler);
}

// A press on a child of the selected object keeps the selection, because the handler is searched
// upwards. A press on nothing gives null and clears whatever is selected.
void StandaloneInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& pointerEvent) {
  EventSystem* system = eventSystem();
  GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
  if (selectHandler != system->currentSelectedGameObject()) system->SetSelectedGameObject(nullptr, &pointerEvent);
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
  // The event system is used unchecked here and in the two methods below: callers must have asked
  // Alive() first.
  GameObject* selected = eventSystem()->currentSelectedGameObject();
  if (selected == nullptr) return false;
  BaseEventData& data = GetBaseEventData();
  ExecuteEvents::Execute(selected, data, ExecuteEvents::updateSelectedHandler);
  return data.used();
}

bool StandaloneInputModule::SendMoveEventToSelectedObject() {
  GameObject* selected = eventSystem()->currentSelectedGameObject();
  if (selected == nullptr) return false;
  // Opposite keys pressed in the same frame cancel out: -1 + 1 = 0, which leaves no direction on
  // that axis.
  Vector2 move;
  if (Input::GetKeyDown(KeyCode::LeftArrow)) move.x -= 1;
  if (Input::GetKeyDown(KeyCode::RightArrow)) move.x += 1;
  if (Input::GetKeyDown(KeyCode::UpArrow)) move.y += 1;
  if (Input::GetKeyDown(KeyCode::DownArrow)) move.y -= 1;
  AxisEventData& data = GetAxisEventData(move);
  if (data.moveDir == MoveDirection::None) return false;
  ExecuteEvents::Execute(selected, data, ExecuteEvents::moveHandler);
  return data.used();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
  GameObject* selected = eventSystem()->currentSelectedGameObject();
  if (selected == nullptr) return false;
  BaseEventData& data = GetBaseEventData();
  if (Input::GetKeyDown(KeyCode::Return)) ExecuteEvents::Execute(selected, data, ExecuteEvents::submitHandler);
  if (Input::GetKeyDown(KeyCode::Escape) && Alive()) {
    // The submit handler may have changed the selection, so cancel goes to whatever is selected
    // now. Both events share one data object, so use by either is reported.
    if (GameObject* still = eventSystem()->currentSelectedGameObject())
      ExecuteEvents::Execute(still, data, ExecuteEvents::cancelHandler);
  }
  return data.used();
}

}  // namespace engine

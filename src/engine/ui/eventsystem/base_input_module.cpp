/*
 * Turns changes of the object under a pointer into exit and enter events, and supplies the
 * reusable event data that input modules send for keys and selection. A derived module takes a hit
 * from its raycast results and hands that object to HandlePointerExitAndEnter, which compares it
 * with what the pointer data remembers from the last call. Enabling or disabling a module makes
 * the event system on the same object rebuild its module list.
 */
#include "engine/ui/eventsystem/base_input_module.h"

#include "engine/ui/eventsystem/event_system.h"
#include "engine/ui/eventsystem/execute_events.h"

namespace engine {

EventSystem* BaseInputModule::eventSystem() const { return gameObject()->GetComponent<EventSystem>(); }

// The event system also rescans in its own OnEnable, so the two components may be enabled in
// either order.
void BaseInputModule::OnEnable() {
  if (EventSystem* system = eventSystem()) system->UpdateModules();
}

void BaseInputModule::OnDisable() {
  if (EventSystem* system = eventSystem()) system->UpdateModules();
}

bool BaseInputModule::Alive() const {
  if (destroyed() || !isActiveAndEnabled()) return false;
  const EventSystem* system = eventSystem();
  return system != nullptr && system->isActiveAndEnabled();
}

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates) {
  // In a list sorted by EventSystem::RaycastAll the first live object is the best hit; entries
  // whose object has since been destroyed are skipped.
  for (const RaycastResult& r : candidates)
    if (r.gameObject) return r;
  return {};
}

GameObject* BaseInputModule::FindCommonRoot(GameObject* a, GameObject* b) {
  if (a == nullptr || b == nullptr) return nullptr;
  // Walks up from `a` and compares each step with the whole chain of `b`, so the first match is
  // the nearest one. Objects in separate trees share no ancestor and give null.
  for (Transform* ta = a->transform(); ta != nullptr; ta = ta->parent())
    for (Transform* tb = b->transform(); tb != nullptr; tb = tb->parent())
      if (ta == tb) return ta->gameObject();
  return nullptr;
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget) {
  // A pointer over nothing, or coming from nothing: everything hovered is left.
  if (newEnterTarget == nullptr || !data.pointerEnter) {
    // The list is moved out first, so handlers that run here see an empty `hovered`. If the object
    // under the pointer was destroyed, pointerEnter reads as null while its ancestors are still
    // listed, and they get their exits here.
    const std::vector<Ref<GameObject>> left = std::move(data.hovered);
    data.hovered.clear();
    for (const Ref<GameObject>& go : left) ExecuteEvents::Execute(go.get(), data, ExecuteEvents::pointerExitHandler);
    if (newEnterTarget == nullptr) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  if (data.pointerEnter.get() == newEnterTarget) return;
  // Shared ancestors get neither event. Moving from A/B/C to A/D gives the root A: C and B are
  // exited, D is entered, and A stays in `hovered`.
  GameObject* commonRoot = FindCommonRoot(data.pointerEnter.get(), newEnterTarget);
  // The chains are taken before any handler runs: handlers may destroy or move what they list.
  std::vector<Ref<GameObject>> exits, enters;
  if (GameObject* old = data.pointerEnter.get())
    for (Transform* t = old->transform(); t != nullptr && t->gameObject() != commonRoot; t = t->parent())
      exits.emplace_back(t->gameObject());
  for (Transform* t = newEnterTarget->transform(); t != nullptr && t->gameObject() != commonRoot; t = t->parent())
    enters.emplace_back(t->gameObject());
  for (const Ref<GameObject>& go : exits) {
    ExecuteEvents::Execute(go.get(), data, ExecuteEvents::pointerExitHandler);
    std::erase(data.hovered, go);
  }
  data.pointerEnter = newEnterTarget;
  for (const Ref<GameObject>& go : enters) {
    // An earlier handler may have destroyed this object; skipping it keeps a dead entry out of
    // `hovered`.
    if (!go) continue;
    ExecuteEvents::Execute(go.get(), data, ExecuteEvents::pointerEnterHandler);
    data.hovered.push_back(go);
  }
}

BaseEventData& BaseInputModule::GetBaseEventData() {
  // One object is created on first use and handed out again on each call, so a caller must not
  // expect it to keep an earlier event's state.
  if (!base_data_) base_data_ = std::make_unique<BaseEventData>(eventSystem());
  base_data_->Reset();
  return *base_data_;
}

AxisEventData& BaseInputModule::GetAxisEventData(Vector2 move) {
  if (!axis_data_) axis_data_ = std::make_unique<AxisEventData>(eventSystem());
  axis_data_->Reset();
  axis_data_->moveVector = move;
  // The longer axis wins and a tie goes to the vertical: (-3, 2) is Left, (1, 1) is Up.
  if (move.x == 0 && move.y == 0) {
    axis_data_->moveDir = MoveDirection::None;
  } else if (std::abs(move.x) > std::abs(move.y)) {
    axis_data_->moveDir = move.x > 0 ? MoveDirection::Right : MoveDirection::Left;
  } else {
    axis_data_->moveDir = move.y > 0 ? MoveDirection::Up : MoveDirection::Down;
  }
  return *axis_data_;
}

}  // namespace engine

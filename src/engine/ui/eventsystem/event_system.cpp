/*
 * Picks one input module per frame and lets it process, sorts the hits of all active raycasters,
 * and moves the selection from object to object. Enabled event systems share a per-engine list
 * whose front is the current one, and the others do nothing in Update. Modules call back into
 * RaycastAll and SetSelectedGameObject while they process, so the state is held through Refs and
 * checked again after outside code has run.
 */
#include "engine/ui/eventsystem/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/camera/camera.h"
#include "engine/ui/eventsystem/base_input_module.h"
#include "engine/ui/eventsystem/base_raycaster.h"
#include "engine/ui/eventsystem/execute_events.h"

namespace engine {

namespace {

// The enabled event systems of one engine; the first is the current one.
struct EventSystems {
  explicit EventSystems(Engine&) {}
  std::vector<EventSystem*> list;
};

EventSystems& Systems() { return Engine::Current().Module<EventSystems>(); }

// Orders two hits, best first (see RaycastAll).
bool Better(const RaycastResult& a, const RaycastResult& b) {
  BaseRaycaster* ma = a.module.get();
  BaseRaycaster* mb = b.module.get();
  // Raycaster priorities only matter between different raycasters; hits of the same one go
  // straight to the sorting layer.
  if (ma != mb && ma != nullptr && mb != nullptr) {
    const Camera* ca = ma->eventCamera();
    const Camera* cb = mb->eventCamera();
    // Camera depth decides only if both raycasters have a camera. An overlay canvas has none, so
    // the sort order priority is compared next.
    if (ca != nullptr && cb != nullptr && ca->depth != cb->depth) return ca->depth > cb->depth;
    if (ma->sortOrderPriority() != mb->sortOrderPriority()) return ma->sortOrderPriority() > mb->sortOrderPriority();
    if (ma->renderOrderPriority() != mb->renderOrderPriority())
      return ma->renderOrderPriority() > mb->renderOrderPriority();
  }
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  // Draw order is comparable only under the same root raycaster. There, with equal layer and
  // order, a hit of depth 7 comes before one of depth 3.
  if (a.depth != b.depth && ma != nullptr && mb != nullptr && ma->rootRaycaster() == mb->rootRaycaster())
    return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  // std::sort is not stable, so the index is what keeps tied hits of one raycaster in the order
  // found.
  return a.index < b.index;
}

}  // namespace

EventSystem* EventSystem::current() {
  Engine* e = Engine::TryCurrent();
  if (e == nullptr) return nullptr;
  const auto& list = e->Module<EventSystems>().list;
  return list.empty() ? nullptr : list.front();
}

void EventSystem::set_current(EventSystem* system) {
  auto& list = Systems().list;
  auto it = std::find(list.begin(), list.end(), system);
  // A system that is not enabled is not in the list and cannot be made current.
  if (it == list.end()) return;
  list.erase(it);
  list.insert(list.begin(), system);
}

void EventSystem::OnEnable() {
  auto& list = Systems().list;
  // Erasing first keeps each system in the list once; the front place makes this one current.
  std::erase(list, this);
  list.insert(list.begin(), this);
  UpdateModules();
}

void EventSystem::OnDisable() {
  // The module is let go as well as deactivated, so it gets ActivateModule again if it is chosen
  // after a later enable. The next system in the list becomes current.
  if (BaseInputModule* m = current_module_.get()) m->DeactivateModule();
  current_module_ = nullptr;
  std::erase(Systems().list, this);
}

void EventSystem::Start() {
  if (firstSelectedGameObject) SetSelectedGameObject(firstSelectedGameObject.get());
}

void EventSystem::UpdateModules() {
  modules_.clear();
  // Disabled modules are kept, in component order, because Update checks the enabled state each
  // frame.
  for (const auto& c : gameObject()->components())
    if (auto* m = dynamic_cast<BaseInputModule*>(c.get()); m != nullptr && !c->destroyed()) modules_.emplace_back(m);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* pointer) {
  if (selecting_) {
    Debug::LogError("Attempting to select " + (selected ? "\"" + selected->name() + "\"" : std::string("nothing")) +
                    " while already selecting an object");
    return;
  }
  if (selected == selected_.get()) return;
  if (pointer == nullptr) {
    if (!dummy_) dummy_ = std::make_unique<BaseEventData>(this);
    dummy_->Reset();
    pointer = dummy_.get();
  }
  // The flag guards the handlers' own selections; an event system destroyed meanwhile stays in
  // memory until the end of the frame.
  selecting_ = true;
  // During OnDeselect the old object still counts as selected; `selected_` changes before
  // OnSelect, so that handler already sees the new one.
  Ref<GameObject> previous = selected_;
  ExecuteEvents::Execute(previous.get(), *pointer, ExecuteEvents::deselectHandler);
  selected_ = selected;
  ExecuteEvents::Execute(selected, *pointer, ExecuteEvents::selectHandler);
  selecting_ = false;
}

void EventSystem::RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& raycastResults) {
  raycastResults.clear();
  // By index: a raycaster that enables or disables another changes the list.
  const std::vector<BaseRaycaster*>& raycasters = BaseRaycaster::allRaycasters();
  for (size_t i = 0; i < raycasters.size(); ++i) {
    BaseRaycaster* r = raycasters[i];
    if (r != nullptr && r->IsActive()) r->Raycast(eventData, raycastResults);
  }
  std::sort(raycastResults.begin(), raycastResults.end(), Better);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const BaseInputModule* m = current_module_.get();
  return m != nullptr && m->IsPointerOverGameObject(pointerId);
}

BaseInputModule* EventSystem::currentInputModule() const { return current_module_.get(); }

bool EventSystem::ModuleAlive() const { return current_module_ && !destroyed(); }

void EventSystem::Update() {
  // Another system may have been enabled since, or moved to the front by set_current.
  if (current() != this) return;
  // By index and through Refs, since a module that is enabled or disabled in here makes
  // UpdateModules rebuild the list.
  for (size_t i = 0; i < modules_.size(); ++i)
    if (BaseInputModule* m = modules_[i].get(); m != nullptr && m->isActiveAndEnabled()) m->UpdateModule();
  BaseInputModule* chosen = nullptr;
  // The first module that qualifies wins, so component order is the priority.
  for (size_t i = 0; i < modules_.size() && chosen == nullptr; ++i) {
    BaseInputModule* m = modules_[i].get();
    if (m != nullptr && m->isActiveAndEnabled() && m->IsModuleSupported() && m->ShouldActivateModule()) chosen = m;
  }
  // The old module is deactivated before the new one is activated, and an unchanged choice calls
  // neither. With no module chosen, the current one becomes null and nothing is processed.
  if (chosen != current_module_.get()) {
    if (BaseInputModule* old = current_module_.get()) old->DeactivateModule();
    current_module_ = chosen;
    if (chosen != nullptr) chosen->ActivateModule();
  }
  // Checked again because the activation calls above may have destroyed the module or this event
  // system.
  if (ModuleAlive()) current_module_->Process();
}

}  // namespace engine

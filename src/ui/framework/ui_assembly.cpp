/*
 * Moves a UI unit between hidden and shown and fires its typed events on the way. A show request
 * answers a unit that is already shown, runs at once, or starts a routine on the shared host that
 * passes the pre-show hook, any wait it asks for and the delay before InternalShow activates the
 * object. A unit has at most one tracked pending show; a newer request stops it and runs its
 * stored abandon callback. Hides end in HideEnd, at once or from a routine on the unit. Hooks and
 * handlers may destroy the unit, so the longer paths hold a Ref and test it before going on.
 */
#include "ui/framework/ui_assembly.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/gameobject.h"
#include "engine/core/reflection.h"
#include "media/audio_player.h"
#include "ui/framework/ui_assembly_cache.h"
#include "ui/framework/ui_group_loader.h"
#include "ui/framework/ui_scene.h"

namespace qv {

using EventType = UIAssembly::UIEventType;

engine::EngineEvent<>& UIAssembly::UIEventEntry::evt() {
  if (!_evt) _evt = std::make_unique<engine::EngineEvent<>>();
  return *_evt;
}

UIAssembly::UIEventEntry* UIAssembly::UIEvents::GetEntry(UIEventType type) {
  auto it = std::find_if(_eventList.begin(), _eventList.end(),
                         [type](const UIEventEntry& e) { return e.eventType() == type; });
  return it == _eventList.end() ? nullptr : &*it;
}

UIAssembly::UIEventEntry& UIAssembly::UIEvents::EnsureEntry(UIEventType type) {
  if (UIEventEntry* entry = GetEntry(type)) return *entry;
  // Growing the vector can move the entries, so pointers from GetEntry go stale. The events
  // themselves sit behind a unique_ptr, so references taken from evt() survive the move.
  return _eventList.emplace_back(type);
}

bool UIAssembly::UIEvents::Contains(UIEventType type) const {
  return std::any_of(_eventList.begin(), _eventList.end(),
                     [type](const UIEventEntry& e) { return e.eventType() == type; });
}

void UIAssembly::UIEvents::InvokeEvent(UIEventType type) {
  if (UIEventEntry* entry = GetEntry(type)) entry->evt().Invoke();
}

void UIAssembly::UIEvents::ReadEntries(const nlohmann::json& entries, engine::RefResolver& refs,
                                       const std::string& where, const std::function<UIEvents*()>& find) {
  if (!entries.is_array()) throw std::invalid_argument("expected an array of UI event entries");
  UIEvents* events = find();
  if (events == nullptr) return;
  for (const nlohmann::json& entry : entries) {
    if (!entry.is_object()) throw std::invalid_argument("a UI event entry must be an object");
    const auto type = entry.value("_eventType", nlohmann::json());
    // The fit test has to come before get<int32_t>(), and the range test keeps the cast below
    // inside the enum: 7 is accepted, 8 throws. Entries appended before a bad one stay in the
    // list.
    if (!engine::JsonNumberFits<int32_t>(type) || type.get<int32_t>() < 0 ||
        type.get<int32_t>() > static_cast<int32_t>(EventType::OnShowBack))
      throw std::invalid_argument("\"_eventType\" must be a unit event type (0 to 7)");
    // The position counts from the start of the whole list, not of this document: with two entries
    // already present, the first one read here gets index 2.
    const size_t index = events->_eventList.size();
    events->_eventList.emplace_back(static_cast<EventType>(type.get<int32_t>()));
    if (!entry.contains("_evt")) continue;
    // The callback looks up the owner and the index again on each call instead of keeping a
    // pointer, because later entries can reallocate the list and the owner may be gone by then.
    engine::ReadPersistentCalls(
        entry["_evt"], refs, where + "[" + std::to_string(index) + "]", [find, index]() -> engine::EngineEventBase* {
          UIEvents* owner = find();
          return owner != nullptr && index < owner->_eventList.size() ? &owner->_eventList[index].evt() : nullptr;
        });
  }
}

// --- showing -------------------------------------------------------------------------------

void UIAssembly::Show(float delay, bool lastSibling, Action onShowComplete, Action onShowCancel, bool noCoroutine) {
  if (noCoroutine) {
    if (lastSibling) transform()->SetAsLastSibling();
    if (ShowBackIfShown(onShowComplete)) return;
    // A routine still pending would otherwise show the unit a second time after this immediate
    // show.
    DropPendingShow();
    ShowNow(false, onShowComplete);
    return;
  }
  ShowTracked(delay, lastSibling, std::move(onShowComplete), std::move(onShowCancel), nullptr);
}

void UIAssembly::ShowTracked(float delay, bool lastSibling, Action onShowComplete, Action onShowCancel,
                             Action onAbandoned) {
  if (lastSibling) transform()->SetAsLastSibling();
  if (ShowBackIfShown(onShowComplete)) return;
  // The dropped show is answered last: its answer may start other shows, of this unit too.
  const Action dropped = TakePendingShow();
  engine::Ref<UIAssembly> self(this);
  // Stored before the routine starts, because the routine clears it once the show is decided;
  // storing it afterwards could leave a callback behind for a show that had already ended.
  _onShowAbandoned = std::move(onAbandoned);
  // The unit's own object is usually inactive until InternalShow, so the wait runs on the host
  // object, and the Ref tells the routine whether the unit still exists.
  _showRoutine = UIAssemblyCache::INSTANCE()->StartCoroutine(
      ShowRoutine(self, delay, std::move(onShowComplete), std::move(onShowCancel)));
  if (dropped) dropped();
}

void UIAssembly::Show(bool lastSibling, Action onShowComplete) {
  if (lastSibling) transform()->SetAsLastSibling();
  if (_isActive) {
    if (UIScene* scene = attachedScene()) scene->RefreshUICache(this);
    FireUIEvent(EventType::OnShowBack);
    return;
  }
  DropPendingShow();
  ShowNow(false, onShowComplete);
}

bool UIAssembly::ShowBackIfShown(const Action& onShowComplete) {
  if (!_isActive) return false;
  if (UIScene* scene = attachedScene()) scene->RefreshUICache(this);
  FireUIEvent(EventType::OnShowBack);
  if (onShowComplete) onShowComplete();
  return true;
}

Action UIAssembly::TakePendingShow() {
  if (_showRoutine.valid()) engine::Scheduler::Stop(_showRoutine);
  _showRoutine = {};
  // The exchange empties the member before the caller runs the callback, so a show started from
  // inside that callback cannot answer the same request twice.
  return std::exchange(_onShowAbandoned, nullptr);
}

void UIAssembly::DropPendingShow() {
  // Whoever waited on the dropped show is told, so that it never waits for ever.
  if (Action abandoned = TakePendingShow()) abandoned();
}

void UIAssembly::ShowNow(bool lastSibling, const Action& onShowComplete) {
  if (lastSibling) transform()->SetAsLastSibling();
  if (onPreShow) onPreShow(nullptr);
  FireUIEvent(EventType::OnShowBegin);
  InternalShow();
  if (onShowComplete) onShowComplete();
  FireUIEvent(EventType::OnShowEnd);
}

// Parameters are taken by value because the routine outlives the call. `this` may be destroyed
// during a hook or a wait, so `self` is tested before members are used again.
engine::Routine UIAssembly::ShowRoutine(engine::Ref<UIAssembly> self, float delay, Action onShowComplete,
                                        Action onShowCancel) {
  auto op = std::make_shared<UIActionOp>();
  if (onPreShow) onPreShow(op);
  if (!self) co_return;
  FireUIEvent(EventType::OnShowBegin);
  if (!self) co_return;
  while (op->keepWaiting()) {
    co_await engine::NextFrame{};
    if (!self) co_return;
  }
  // A cancelled show has already fired OnShowBegin but gets no OnShowEnd. The abandon callback is
  // cleared first, so the request is answered by onShowCancel alone.
  if (op->isCanceled()) {
    _onShowAbandoned = nullptr;
    if (onShowCancel) onShowCancel();
    co_return;
  }
  // The delay starts after the hook's wait and adds to it: a hook that releases after 2 s with a
  // delay of 0.5 shows the unit at about 2.5 s. A zero delay skips the wait altogether.
  if (delay > 0) {
    const engine::WaitForSeconds wait{delay};
    co_await wait;
    if (!self) co_return;
  }
  // From here the show counts as completed, so destroying the unit or requesting another show
  // during the steps below must not report it as abandoned.
  _onShowAbandoned = nullptr;
  InternalShow();
  if (onShowComplete) onShowComplete();
  if (self) FireUIEvent(EventType::OnShowEnd);
}

void UIAssembly::InternalShow() {
  engine::Ref<UIAssembly> self(this);
  // Activation comes first because the group walk below skips inactive objects and its routine
  // runs on this unit. Handlers triggered by it still see isActive() as false and may destroy the
  // unit.
  gameObject()->SetActive(true);
  if (!self) return;
  _isActive = true;
  if (!_isUIGroupAutoLoaded) {
    // Set before loading starts, so a later show, or one made during the walk, does not load the
    // groups again.
    _isUIGroupAutoLoaded = true;
    LoadAllUIGroup(true);
  }
  if (UIScene* scene = attachedScene()) scene->RefreshUICache(this);
}

// --- hiding --------------------------------------------------------------------------------

void UIAssembly::Hide() {
  // A unit whose show is still pending is not active yet, so this returns and leaves that show
  // running.
  if (!_isActive) return;
  FireUIEvent(EventType::OnHideBegin);
  HideEnd();
}

void UIAssembly::HideDelay(float delay) {
  if (!_isActive) return;
  // Restarting replaces the old deadline and fires OnHideBegin again: with a delay of 1, calls at
  // 0 s and 0.5 s hide the unit at 1.5 s.
  if (_hideRoutine.valid()) StopCoroutine(_hideRoutine);
  _hideRoutine = StartCoroutine(HideRoutine(delay));
}

engine::Routine UIAssembly::HideRoutine(float delay) {
  FireUIEvent(EventType::OnHideBegin);
  const engine::WaitForSeconds wait{delay};
  co_await wait;
  HideEnd();
}

void UIAssembly::HideEnd() {
  // Cleared before deactivation, so handlers that run while the object is switched off already see
  // the unit as hidden.
  _isActive = false;
  engine::Ref<UIAssembly> self(this);
  gameObject()->SetActive(false);
  if (self) FireUIEvent(EventType::OnHideEnd);
}

void UIAssembly::InvertVisible(bool lastSibling) {
  if (_isActive) {
    Hide();
  } else {
    // A pending show counts as hidden here, so a second inversion restarts the show instead of
    // cancelling it.
    Show(0.0f, lastSibling, nullptr, nullptr, false);
  }
}

void UIAssembly::InvertVisibleDelay(float showDelay, float hideDelay) {
  if (_isActive) {
    HideDelay(hideDelay);
  } else {
    Show(showDelay, true, nullptr, nullptr, false);
  }
}

// --- custom events, groups, sound ----------------------------------------------------------

void UIAssembly::FireCustomEvent(const std::string& eventName) {
  if (auto it = _customEventRecord.find(eventName); it != _customEventRecord.end() && it->second) return;
  // The right-hand side is evaluated before the map slot is looked up, so a hook may reset the
  // records while it runs; its answer is then stored over that reset.
  if (onCustomEvent) _customEventRecord[eventName] = onCustomEvent(eventName);
}

void UIAssembly::ResetCustomEvent(const std::string& eventName) {
  if (eventName.empty()) {
    _customEventRecord.clear();
  } else {
    // A false record acts like no record at all: the next FireCustomEvent asks the hook again.
    _customEventRecord[eventName] = false;
  }
}

void UIAssembly::LoadAllUIGroup(bool isAsync) {
  if (isAsync) {
    StartCoroutine(LoadGroupsRoutine());
    return;
  }
  std::vector<UIGroupLoader*> loaders;
  gameObject()->GetComponentsInChildren(loaders, false);
  // Loading one group may destroy loaders further down the list, so the raw pointers become Refs
  // before the first load.
  std::vector<engine::Ref<UIGroupLoader>> live(loaders.begin(), loaders.end());
  for (const auto& loader : live)
    if (loader && loader->isAutoLoad) loader->LoadUIGroup(nullptr);
}

engine::Routine UIAssembly::LoadGroupsRoutine() {
  std::vector<UIGroupLoader*> found;
  gameObject()->GetComponentsInChildren(found, false);
  const std::vector<engine::Ref<UIGroupLoader>> loaders(found.begin(), found.end());
  for (const auto& loader : loaders) {
    // Skipped loaders use up no frame: three loaders of which two auto-load take two frames.
    if (!loader || !loader->isAutoLoad) continue;
    loader->LoadUIGroup(nullptr);
    co_await engine::NextFrame{};
  }
}

void UIAssembly::LoadUIGroup(const std::string& loaderPath, const std::string& groupName, GroupLoadDone onLoadDone) {
  engine::Transform* at = transform()->Find(loaderPath);
  UIGroupLoader* loader = at != nullptr ? at->gameObject()->GetComponent<UIGroupLoader>() : nullptr;
  // Without a loader at the path, onLoadDone is not called.
  if (loader == nullptr) return;
  if (!groupName.empty()) loader->groupName = groupName;
  loader->LoadUIGroup(std::move(onLoadDone));
}

void UIAssembly::PlaySound(const std::string& soundName) { AudioPlayer::PlaySound(soundName); }

UIAssembly* UIAssembly::attachedUIAssembly() const { return gameObject()->GetComponentInParent<UIAssembly>(); }

UIScene* UIAssembly::attachedScene() const { return gameObject()->GetComponentInParent<UIScene>(); }

void UIAssembly::Start() {
  // A unit shown before its Start runs stays visible; one that has not been shown yet is hidden
  // here.
  if (!_isActive) gameObject()->SetActive(false);
}

void UIAssembly::OnDestroy() {
  // The show routine lives on the host and would outlast this unit, so it is stopped here and its
  // waiter answered before the hooks and events are dropped.
  DropPendingShow();
  onPreShow = nullptr;
  onCustomEvent = nullptr;
  _uiEvents.Clear();
}

}  // namespace qv

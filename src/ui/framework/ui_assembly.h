// The base component of every UI unit (the root of a UI template): the show/hide state machine
// with an optional delay and a pre-show hook that can hold or cancel a show, the unit's typed
// events, fire-once custom events answered by a script hook, and the automatic loading of the
// unit's UI groups on its first show.
//
// Show routines run on the "UIManager" host object (UIAssemblyCache::INSTANCE), delayed hides
// and the asynchronous group walk on the unit itself. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_event.h"
#include "services/queue/callback.h"
#include "ui/framework/ui_action_op.h"

namespace engine {
class RefResolver;
}

namespace qv {

class UIGroup;
class UIScene;

class UIAssembly : public engine::Behaviour {
 public:
  enum class UIEventType : int32_t {
    OnShowBegin = 0,
    OnShowEnd = 1,
    OnHideBegin = 2,
    OnHideEnd = 3,
    OnEnable = 4,
    OnDisable = 5,
    OnPopup = 6,
    OnShowBack = 7,
  };

  // One typed event of the unit; the event is made on first use.
  class UIEventEntry {
   public:
    UIEventEntry() = default;
    explicit UIEventEntry(UIEventType type) : _eventType(type) {}
    UIEventType eventType() const { return _eventType; }
    engine::EngineEvent<>& evt();

   private:
    UIEventType _eventType = UIEventType::OnShowBegin;
    std::unique_ptr<engine::EngineEvent<>> _evt;
  };

  // The unit's entries in editor order; several may share a type, only the first counts.
  class UIEvents {
   public:
    // The first entry of that type, or null; valid until the list changes.
    UIEventEntry* GetEntry(UIEventType type);
    UIEventEntry& EnsureEntry(UIEventType type);
    bool Contains(UIEventType type) const;
    int eventCount() const { return static_cast<int>(_eventList.size()); }
    void Clear() { _eventList.clear(); }
    // Invokes the first entry of that type; nothing when there is none.
    void InvokeEvent(UIEventType type);
    // Appends a document's entries ([{"_eventType": n, "_evt": [calls]}]) to the list `find`
    // gives (null once its owner is gone); a bad entry throws std::invalid_argument.
    static void ReadEntries(const nlohmann::json& entries, engine::RefResolver& refs, const std::string& where,
                            const std::function<UIEvents*()>& find);

   private:
    std::vector<UIEventEntry> _eventList;
  };

  using PreShowHook = Callback<void(std::shared_ptr<UIActionOp>)>;
  using CustomEventHook = Callback<bool(const std::string&)>;
  using GroupLoadDone = Callback<void(UIGroup*)>;

  UIEvents _uiEvents;
  // Level used when the unit is placed with level -1.
  int pageLevel = 0;
  // Called at the start of every show: with the show's wait object, or none for an immediate show.
  PreShowHook onPreShow;
  // Answers custom events; a true answer makes the name fire once until reset.
  CustomEventHook onCustomEvent;

  // Shows the unit: at once when `noCoroutine`, else through a show routine (pre-show hook,
  // delay in scaled seconds). A shown unit only moves to the top of its cache and fires
  // OnShowBack (and onShowComplete). A newer show request drops a pending one.
  void Show(float delay, bool lastSibling = true, Action onShowComplete = nullptr, Action onShowCancel = nullptr,
            bool noCoroutine = false);
  void Show() { Show(0.0f, true, nullptr, nullptr, false); }
  // The immediate show.
  void Show(bool lastSibling, Action onShowComplete = nullptr);
  // As Show(delay, ...); `onAbandoned` runs instead of both callbacks when the pending show is
  // superseded by a newer request or its unit is destroyed, so that whoever waits on the show
  // is always answered.
  void ShowTracked(float delay, bool lastSibling, Action onShowComplete, Action onShowCancel, Action onAbandoned);

  // When shown: OnHideBegin, then hidden at once.
  virtual void Hide();
  // When shown: OnHideBegin now, hidden after `delay` scaled seconds (a running delayed hide restarts).
  virtual void HideDelay(float delay);
  void InvertVisible(bool lastSibling = true);
  void InvertVisibleDelay(float showDelay, float hideDelay);

  void FireUIEvent(UIEventType type) { _uiEvents.InvokeEvent(type); }
  engine::EngineEvent<>& EnsureUIEvent(UIEventType type) { return _uiEvents.EnsureEntry(type).evt(); }
  engine::EngineEvent<>& onShowBegin() { return EnsureUIEvent(UIEventType::OnShowBegin); }
  engine::EngineEvent<>& onShowEnd() { return EnsureUIEvent(UIEventType::OnShowEnd); }
  engine::EngineEvent<>& onHideBegin() { return EnsureUIEvent(UIEventType::OnHideBegin); }
  engine::EngineEvent<>& onHideEnd() { return EnsureUIEvent(UIEventType::OnHideEnd); }
  engine::EngineEvent<>& onShowBack() { return EnsureUIEvent(UIEventType::OnShowBack); }
  engine::EngineEvent<>& onDisable() { return EnsureUIEvent(UIEventType::OnDisable); }

  // Asks the hook once per name until the hook answers true; then nothing until reset.
  void FireCustomEvent(const std::string& eventName);
  // An empty name clears every record.
  void ResetCustomEvent(const std::string& eventName = {});

  // Asks every auto-load group loader on the unit's object and its active descendants to load;
  // asynchronously one loader per frame.
  void LoadAllUIGroup(bool isAsync = false);
  void LoadUIGroup(const std::string& loaderPath) { LoadUIGroup(loaderPath, {}, nullptr); }
  // Loads through the loader at the relative path (nothing without one), first renaming its
  // group when `groupName` is not empty.
  void LoadUIGroup(const std::string& loaderPath, const std::string& groupName, GroupLoadDone onLoadDone = nullptr);

  void PlaySound(const std::string& soundName);

  bool isActive() const { return _isActive; }
  UIScene* attachedScene() const;
  UIAssembly* attachedUIAssembly() const;

  void Awake() override {}
  void OnEnable() override { FireUIEvent(UIEventType::OnEnable); }
  void OnDisable() override { FireUIEvent(UIEventType::OnDisable); }
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowNow(bool lastSibling, const Action& onShowComplete);
  void InternalShow();
  void HideEnd();
  bool ShowBackIfShown(const Action& onShowComplete);
  Action TakePendingShow();
  void DropPendingShow();
  engine::Routine ShowRoutine(engine::Ref<UIAssembly> self, float delay, Action onShowComplete, Action onShowCancel);
  engine::Routine HideRoutine(float delay);
  engine::Routine LoadGroupsRoutine();

  engine::Routine _showRoutine;
  engine::Routine _hideRoutine;
  Action _onShowAbandoned;
  bool _isUIGroupAutoLoaded = false;
  std::map<std::string, bool> _customEventRecord;
  bool _isActive = false;
};

}  // namespace qv

// Actors: named actions that designers wire. A status action switches the actor's current
// status - the old one's OnDeactive event fires, then the new one's OnActive, then the action's
// own calls; an event action only runs its calls. Calls are persisted calls first, then the
// run-time callbacks code added. An actor acting from its own calls is bounded: past
// kMaxNestedActs nested acts the next one is refused and logged. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "designer/function_persistent.h"
#include "engine/core/component.h"
#include "services/queue/callback.h"

namespace qv::UDesign {

class Actor : public engine::Behaviour {
 public:
  enum class ActionType { Status = 0, Event = 1 };
  enum class ActionEventType { OnActive = 0, OnDeactive = 1 };

  // How deep acts may nest (an act fired from the calls of an act).
  static constexpr int kMaxNestedActs = 16;

  class ActionEvent {
   public:
    explicit ActionEvent(ActionEventType type = ActionEventType::OnActive) : _eventType(type) {}
    ActionEventType type() const { return _eventType; }
    // Made empty at first use.
    FunctionGroupPersistent& persistentCalls();
    void AddListener(const Action& lis) { onCall = Action::Combine(onCall, lis); }
    void RemoveListener(const Action& lis) { onCall = Action::Remove(onCall, lis); }
    void Invoke();

    ActionEventType _eventType;
    std::shared_ptr<FunctionGroupPersistent> _persistentCalls;
    Action onCall;
  };

  class ActionEntry {
   public:
    ActionEntry(std::string actionID = {}, ActionType type = ActionType::Status)
        : _actionID(std::move(actionID)), _type(type) {}
    const std::string& actionID() const { return _actionID; }
    ActionType type() const { return _type; }
    FunctionGroupPersistent& persistentCalls();
    // The first event of that type, or null.
    ActionEvent* GetEvent(ActionEventType type);
    // The first event of that type, else a new one appended.
    ActionEvent& EnsureEvent(ActionEventType type);
    void AddListener(const Action& lis) { onCall = Action::Combine(onCall, lis); }
    void RemoveListener(const Action& lis) { onCall = Action::Remove(onCall, lis); }
    // Its persisted calls, then onCall.
    void Invoke();

    std::string _actionID;
    std::shared_ptr<FunctionGroupPersistent> _persistentCalls;
    ActionType _type;
    Action onCall;
    std::vector<ActionEvent> _events;
  };

  // Runs the action (see above); "Unknow actionID:" and the id for an id no action has.
  void Act(const std::string& actionID);
  ActionEntry* FindActionEntry(std::string_view actionID);
  bool ContainsAction(std::string_view actionID) { return FindActionEntry(actionID) != nullptr; }
  // The id of the current status action; empty before the first.
  const std::string& actionID() const { return _actionID; }

  void AddListener(const std::string& actionID, ActionEventType type, const Action& lis);
  void RemoveListener(const std::string& actionID, ActionEventType type, const Action& lis);
  void AddActionListener(const std::string& actionID, const Action& lis);
  void RemoveActionListener(const std::string& actionID, const Action& lis);

  void OnDestroy() override { _actions.clear(); }

  std::vector<ActionEntry> _actions;
  std::string _actionID;

 private:
  int _acting = 0;
};

// "OnActive" or "OnDeactive".
const char* NameOf(Actor::ActionEventType type);

}  // namespace qv::UDesign

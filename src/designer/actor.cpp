/*
 * Finds actions and events by first match and fires them in a way that lets their calls edit the
 * actor meanwhile. Act is the entry point: it checks the nesting depth, finds the action, moves
 * the current status between the leave and enter events if it is a status action, then runs the
 * action's own calls. The listener methods edit the same entries and log an id they cannot find.
 * Entry pointers lead into _actions, so they must not be used after a call has run or the vector
 * has changed.
 */
#include "designer/actor.h"

#include <fmt/format.h>

#include "designer/detail/first_of.h"
#include "engine/core/gameobject.h"
#include "engine/core/log.h"

namespace qv::UDesign {

namespace {

// A group's calls, held while they run: they may change the actor they were fired from.
void Run(const std::shared_ptr<FunctionGroupPersistent>& group, const Action& call) {
  // Both arguments refer to members of an entry or event that a call may remove; the local copies
  // keep the group and the callback alive until both have run.
  const std::shared_ptr<FunctionGroupPersistent> calls = group;
  const Action then = call;
  if (calls) calls->Invoke();
  if (then) then();
}

}  // namespace

const char* NameOf(Actor::ActionEventType type) {
  return type == Actor::ActionEventType::OnActive ? "OnActive" : "OnDeactive";
}

FunctionGroupPersistent& Actor::ActionEvent::persistentCalls() {
  // Until this first access the pointer is null, which Run skips. Copying an event copies the
  // pointer, so both copies then share one group.
  if (!_persistentCalls) _persistentCalls = std::make_shared<FunctionGroupPersistent>();
  return *_persistentCalls;
}

void Actor::ActionEvent::Invoke() { Run(_persistentCalls, onCall); }

FunctionGroupPersistent& Actor::ActionEntry::persistentCalls() {
  if (!_persistentCalls) _persistentCalls = std::make_shared<FunctionGroupPersistent>();
  return *_persistentCalls;
}

Actor::ActionEvent* Actor::ActionEntry::GetEvent(ActionEventType type) {
  return detail::FirstOf(_events, &ActionEvent::_eventType, type);
}

Actor::ActionEvent& Actor::ActionEntry::EnsureEvent(ActionEventType type) {
  return detail::EnsureFirstOf(_events, &ActionEvent::_eventType, type);
}

void Actor::ActionEntry::Invoke() { Run(_persistentCalls, onCall); }

Actor::ActionEntry* Actor::FindActionEntry(std::string_view actionID) {
  return detail::FirstOf(_actions, &ActionEntry::_actionID, actionID);
}

void Actor::Act(const std::string& actionID) {
  // _acting counts the acts already running: 0 for an outermost act, 15 for the sixteenth. At 16
  // the next one is refused before it changes anything.
  if (_acting >= kMaxNestedActs) {
    engine::Debug::LogError("Actor \"" + gameObject()->name() + "\" acts " + actionID + " nested too deep; refused");
    return;
  }
  ActionEntry* entry = FindActionEntry(actionID);
  if (entry == nullptr) {
    engine::Debug::LogError("Unknow actionID:" + actionID);
    return;
  }
  // Raised only past the early returns, which would otherwise leave the count too high.
  ++_acting;
  // Entries are found again after each group ran: calls may add or remove actions.
  if (entry->_type == ActionType::Status) {
    // Nothing is left when no entry has the current id. Acting the status that is already current
    // is not skipped: its OnDeactive fires, then its OnActive.
    if (ActionEntry* current = FindActionEntry(_actionID)) {
      if (ActionEvent* leave = current->GetEvent(ActionEventType::OnDeactive)) leave->Invoke();
    }
    // Changed between the two events, so OnDeactive calls still read the old id and OnActive calls
    // the new one.
    _actionID = actionID;
    if (ActionEntry* next = FindActionEntry(actionID)) {
      if (ActionEvent* enter = next->GetEvent(ActionEventType::OnActive)) enter->Invoke();
    }
  }
  if (ActionEntry* again = FindActionEntry(actionID)) again->Invoke();
  --_acting;
}

void Actor::AddListener(const std::string& actionID, ActionEventType type, const Action& lis) {
  ActionEntry* entry = FindActionEntry(actionID);
  if (entry == nullptr) {
    engine::Debug::LogError(fmt::format("Can not find action by id = {0}", actionID));
    return;
  }
  // An action without an event of this type gets one here, so only an unknown id is refused.
  entry->EnsureEvent(type).AddListener(lis);
}

void Actor::RemoveListener(const std::string& actionID, ActionEventType type, const Action& lis) {
  ActionEntry* entry = FindActionEntry(actionID);
  if (entry == nullptr) {
    engine::Debug::LogError(fmt::format("Can not find action by id = {0}", actionID));
    return;
  }
  // GetEvent rather than EnsureEvent: a removal must not add an empty event.
  ActionEvent* event = entry->GetEvent(type);
  if (event == nullptr) {
    engine::Debug::LogError(fmt::format("Can not find action, id = {0}, type = {1}", actionID, NameOf(type)));
    return;
  }
  event->RemoveListener(lis);
}

void Actor::AddActionListener(const std::string& actionID, const Action& lis) {
  if (ActionEntry* entry = FindActionEntry(actionID)) {
    entry->AddListener(lis);
    return;
  }
  engine::Debug::LogException("Can not find action by id = " + actionID + " (on \"" + gameObject()->name() + "\")");
}

void Actor::RemoveActionListener(const std::string& actionID, const Action& lis) {
  if (ActionEntry* entry = FindActionEntry(actionID)) {
    entry->RemoveListener(lis);
    return;
  }
  engine::Debug::LogException("Can not find action by id = " + actionID + " (on \"" + gameObject()->name() + "\")");
}

}  // namespace qv::UDesign

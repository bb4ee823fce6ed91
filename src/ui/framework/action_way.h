// Action ways: named, ordered lists of designer actions with one parameter text per action and
// an editor event invoked after they played; and the list of ways an action selector holds.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_event.h"
#include "engine/core/object.h"
#include "ui/framework/base_action.h"

namespace engine {
class GameObject;
}

namespace qv {

class ActionWay {
 public:
  // Number of actions (missing ones included).
  int Count() const { return static_cast<int>(_actions.size()); }
  void AddAction(BaseAction* action) { _actions.emplace_back(action); }
  // Plays every present action on `target`, in list order, each with its parameter text: the
  // first one's own entry when not empty, else the way's `param`; the others their own entry, or
  // empty text when the parameter list is shorter. Then invokes onStartPlay.
  void Play(engine::GameObject* target);
  // The editor event invoked after the actions played, made on first use.
  engine::EngineEvent<>& onStartPlay();

  std::string name;
  std::string param;  // parameter of the first action when the list gives none
  bool isNeedWaitOrCancel = true;
  std::vector<engine::Ref<BaseAction>> _actions;
  std::vector<std::string> _paramList;

 private:
  // Shared so that a way being played survives its list changing under the listeners.
  std::shared_ptr<engine::EngineEvent<>> _onStartPlay;
};

class ActionWayList {
 public:
  int Count() const { return static_cast<int>(_actionWays.size()); }
  // The way at `index`, or null outside the list. Valid until the list changes.
  ActionWay* GetWay(int index);
  // Index of the first way of that name, -1 when none.
  int IndexOf(const std::string& name) const;
  // The first way of that name, or null.
  ActionWay* FindWayByName(const std::string& name);
  // Appends a way with the default settings.
  ActionWay& AddNewActionWay() { return _actionWays.emplace_back(); }
  // Removes the way at `index`; nothing outside the list.
  void RemoveAt(int index);

  std::vector<ActionWay> _actionWays;
};

}  // namespace qv

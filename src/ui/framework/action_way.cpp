/*
 * Plays the actions of a way in order and finds ways in their list. A look-up by name goes through
 * IndexOf and GetWay, so a miss turns into -1 and then null.
 */
#include "ui/framework/action_way.h"

#include <algorithm>

namespace qv {

void ActionWay::Play(engine::GameObject* target) {
  // An action may change this way (or destroy its selector): play from copies.
  const std::vector<engine::Ref<BaseAction>> actions = _actions;
  const std::vector<std::string> params = _paramList;
  const std::string firstParam = param;
  const std::shared_ptr<engine::EngineEvent<>> played = _onStartPlay;
  // This lasting empty string lets `own` be a reference in both cases without copying.
  static const std::string kEmpty;
  for (size_t i = 0; i < actions.size(); ++i) {
    BaseAction* action = actions[i].get();
    if (action == nullptr) continue;
    const std::string& own = i < params.size() ? params[i] : kEmpty;
    // With three actions, parameters {"", "x"} and param "p", the actions receive "p", "x" and
    // empty text.
    action->Play(target, i == 0 && own.empty() ? firstParam : own);
  }
  // The event is null until onStartPlay() is first called, so a way nobody listens to skips this
  // step.
  if (played) played->Invoke();
}

engine::EngineEvent<>& ActionWay::onStartPlay() {
  if (!_onStartPlay) _onStartPlay = std::make_shared<engine::EngineEvent<>>();
  return *_onStartPlay;
}

ActionWay* ActionWayList::GetWay(int index) {
  return index >= 0 && index < Count() ? &_actionWays[static_cast<size_t>(index)] : nullptr;
}

int ActionWayList::IndexOf(const std::string& name) const {
  auto it = std::find_if(_actionWays.begin(), _actionWays.end(), [&](const ActionWay& w) { return w.name == name; });
  return it == _actionWays.end() ? -1 : static_cast<int>(it - _actionWays.begin());
}

ActionWay* ActionWayList::FindWayByName(const std::string& name) { return GetWay(IndexOf(name)); }

void ActionWayList::RemoveAt(int index) {
  if (index >= 0 && index < Count()) _actionWays.erase(_actionWays.begin() + index);
}

}  // namespace qv

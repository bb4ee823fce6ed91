#include "services/queue/game_queue_task.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/gameobject.h"
#include "services/logging/qv_debug.h"

namespace qv {

bool GameQueueTask::ExecTask(std::vector<TaskStep> taskActionList, int bindID) {
  if (isQueueExecOverTimes()) return false;
  if (!gameObject()->activeInHierarchy()) {
    _inactiveTaskList.push_back({std::move(taskActionList), bindID});
    return true;
  }
  CheckSameBindID(bindID);

  auto link = std::make_shared<AsyncAction>();
  link->set_bindID(bindID);
  std::weak_ptr<AsyncAction> weak = link;  // the link owns its action: no cycle through it
  link->set_action([this, weak, steps = std::move(taskActionList)]() mutable {
    if (Link self = weak.lock()) StartTask(self, steps);
  });

  if (_lastAction) {
    _lastAction->set_nextAction(link);
    _lastAction = link;
    _isRunning = true;
  } else {
    _lastAction = link;
    _isRunning = true;
    link->Action();  // may run the whole task and end the chain before returning
  }
  return true;
}

bool GameQueueTask::ExecTask(TaskStep taskAction1, int bindID) {
  return ExecTask(std::move(taskAction1), nullptr, nullptr, nullptr, bindID);
}

bool GameQueueTask::ExecTask(TaskStep taskAction1, TaskStep taskAction2, int bindID) {
  return ExecTask(std::move(taskAction1), std::move(taskAction2), nullptr, nullptr, bindID);
}

bool GameQueueTask::ExecTask(TaskStep taskAction1, TaskStep taskAction2, TaskStep taskAction3, int bindID) {
  return ExecTask(std::move(taskAction1), std::move(taskAction2), std::move(taskAction3), nullptr, bindID);
}

bool GameQueueTask::ExecTask(TaskStep taskAction1, TaskStep taskAction2, TaskStep taskAction3, TaskStep taskAction4,
                             int bindID) {
  std::vector<TaskStep> steps;
  steps.reserve(4);
  for (TaskStep* step : {&taskAction1, &taskAction2, &taskAction3, &taskAction4})
    if (*step) steps.push_back(std::move(*step));
  return ExecTask(std::move(steps), bindID);
}

void GameQueueTask::Cancel() {
  _isWaiting = false;
  _isCancel = true;
}

void GameQueueTask::CancelAll() {
  _isWaiting = false;
  _isCancelAll = true;
}

void GameQueueTask::CancelAll(const Action& onCancelDone) {
  if (!_lastAction) {
    if (onCancelDone) onCancelDone();
    return;
  }
  _isCancelAll = true;
  _onCancelAllDoneCallBack = onCancelDone;
  _isWaiting = false;
}

void GameQueueTask::Clear() {
  // The running task stops here: left alone, it would go on beside the next chain and start the
  // tasks linked behind it when it ends.
  if (_lastTaskEnumerator.valid()) StopCoroutine(_lastTaskEnumerator);
  _lastTaskEnumerator = engine::Routine();
  _lastAction.reset();
  _taskQueueExecTimes = 0;
  _inactiveTaskList.clear();
  _isWaiting = false;
  _isCancel = false;
  _isCancelAll = false;
  _isRunning = false;
  _curAsyncAction.reset();
}

void GameQueueTask::CheckSameBindID(int bindID) {
  if (bindID == 0 || !_curAsyncAction) return;
  // The running task is never removed: the walk starts behind it.
  Link previous = _curAsyncAction;
  while (Link next = previous->nextAction()) {
    if (next->bindID() != bindID) {
      previous = std::move(next);
      continue;
    }
    previous->set_nextAction(next->nextAction());
    if (next == _lastAction) _lastAction = previous;
  }
}

void GameQueueTask::OnEnable() {
  std::vector<QueueTask> parked = std::move(_inactiveTaskList);
  _inactiveTaskList.clear();
  // A routine that stood still while the object was inactive goes on at once; one that kept
  // running (only the component was disabled) is left alone, so it never runs twice a frame.
  if (_lastTaskEnumerator.valid()) StartCoroutine(_lastTaskEnumerator);
  for (QueueTask& task : parked) ExecTask(std::move(task.taskActionList), task.bindID);
}

void GameQueueTask::StartTask(const Link& link, std::vector<TaskStep>& taskActionList) {
  _curAsyncAction = link;
  _lastTaskEnumerator = _ExecTask(std::move(taskActionList), link);
  // On an inactive object the routine waits for OnEnable to start it.
  if (!gameObject()->activeInHierarchy()) return;
  const bool outermost = !_starting;
  _starting = true;
  StartCoroutine(_lastTaskEnumerator);
  if (!outermost) return;
  // Tasks that end inside their start hand their link back here instead of starting the next
  // task from inside their own routine, so a long run of such tasks does not nest ever deeper.
  while (Link ended = std::move(_handedBack)) {
    _handedBack = nullptr;
    if (IsCurrent(ended)) CompleteLink(*ended);
  }
  _starting = false;
}

engine::Routine GameQueueTask::_ExecTask(std::vector<TaskStep> taskActionList, Link link) {
  for (size_t i = 0; i < taskActionList.size(); ++i) {
    _isWaiting = false;
    if (_isCancel || _isCancelAll) break;
    const float result = RunStep(taskActionList[i]);
    if (!IsCurrent(link)) co_return;  // the step cleared the queue or destroyed its object
    const bool held = _isWaiting;
    while (_isWaiting) co_await engine::NextFrame{};
    if (_isCancel || _isCancelAll) break;
    if (held) continue;
    if (result < 0) break;
    if (result > 0) {
      co_await engine::WaitForSeconds{result};
    } else {
      co_await engine::NextFrame{};  // also for a result that is not a number
    }
  }
  OnTaskDone(link);
}

void GameQueueTask::CompleteLink(AsyncAction& link) {
  link.Complete();
  link.NextAction();  // whatever link follows it now: bind ids may have changed the chain
}

float GameQueueTask::RunStep(const TaskStep& step) {
  std::string failure;
  if (!step) {
    failure = "a task step is missing";
  } else {
    try {
      return step();
    } catch (const std::exception& e) {
      failure = std::string("a task step failed: ") + e.what();
    } catch (...) {
      failure = "a task step failed";
    }
  }
  QVDebug::LogError("GameQueueTask on \"" + gameObject()->name() + "\": " + failure + "; the task ends");
  _isWaiting = false;  // a failed step holds nothing
  return -1;
}

void GameQueueTask::OnTaskDone(const Link& link) {
  if (link->nextAction() && !_isCancelAll) {
    _isCancel = false;
    if (_starting) {
      _handedBack = link;  // completed by the StartTask below us, once this routine has returned
    } else {
      CompleteLink(*link);  // the next task's first step runs inside this call
    }
    return;
  }
  const bool cancelledAll = _isCancelAll;
  ++_taskQueueExecTimes;
  _lastTaskEnumerator = engine::Routine();
  _lastAction.reset();
  _curAsyncAction.reset();
  _inactiveTaskList.clear();
  _isWaiting = false;
  _isCancel = false;
  _isCancelAll = false;
  _isRunning = false;
  if (cancelledAll && _onCancelAllDoneCallBack) {
    // Taken first: the callback may store a new one (by cancelling a chain it starts).
    Action onCancelDone = std::move(_onCancelAllDoneCallBack);
    _onCancelAllDoneCallBack = nullptr;
    onCancelDone();
  }
}

}  // namespace qv

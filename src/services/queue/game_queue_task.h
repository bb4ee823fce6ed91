// Runs tasks one after another on its scene object, spreading their work over frames. A task is
// an ordered list of steps; each step's result paces the task: below 0 ends it, 0 waits one
// frame, above 0 waits that many seconds of game time (scaled, so a time scale of 0 holds it).
// The first task queued on an idle queue starts inside ExecTask, and a task linked behind
// another starts in the frame the one before it ends. Tasks queued while the object is inactive
// are parked and queued when it becomes active again. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "services/queue/async_action.h"
#include "services/queue/callback.h"

namespace qv {

class GameQueueTask : public engine::Behaviour {
 public:
  // A step of a task: its result paces the task (see above).
  using TaskStep = Callback<float()>;

  // A task parked while the object was inactive.
  struct QueueTask {
    std::vector<TaskStep> taskActionList;
    int bindID = 0;
  };

  // Queues a task of these steps; a non-zero `bindID` first drops queued tasks with the same
  // id (the running one stays). False only when the cap on queue runs is reached. An empty step
  // in the list ends its task with an error when its turn comes.
  bool ExecTask(std::vector<TaskStep> taskActionList, int bindID);
  // Short forms: the steps that are not none, in argument order.
  bool ExecTask(TaskStep taskAction1, int bindID);
  bool ExecTask(TaskStep taskAction1, TaskStep taskAction2, int bindID);
  bool ExecTask(TaskStep taskAction1, TaskStep taskAction2, TaskStep taskAction3, int bindID);
  bool ExecTask(TaskStep taskAction1, TaskStep taskAction2, TaskStep taskAction3, TaskStep taskAction4, int bindID);

  // The hold: a step that calls Wait() keeps its task from going on until Pulse() (or a cancel).
  void Wait() { _isWaiting = true; }
  void Pulse() { _isWaiting = false; }
  // Ends the running task before its next step; the queue goes on with the next task.
  void Cancel();
  // Ends the running task before its next step and drops every queued task.
  void CancelAll();
  // The same, with `onCancelDone` run when the cancelled chain has ended; on an idle queue it
  // runs at once and nothing is set.
  void CancelAll(const Action& onCancelDone);
  // Forgets every task, parked or queued, and the run count. A task that is running stops.
  void Clear();
  bool IsRunning() const { return _isRunning; }
  // Drops the queued (not the running) tasks with this bind id; 0 drops nothing.
  void CheckSameBindID(int bindID);

  // Cap on queue runs (chains of tasks that ended); 0 means no cap, a negative cap refuses all.
  int maxQueueExecTimes() const { return _maxQueueExecTimes; }
  void set_maxQueueExecTimes(int times) { _maxQueueExecTimes = times; }
  bool isQueueExecOverTimes() const { return _maxQueueExecTimes != 0 && _taskQueueExecTimes >= _maxQueueExecTimes; }

  // Resumes the task that stood still while the object was inactive, then queues the parked ones.
  void OnEnable() override;
  void OnDestroy() override { _onCancelAllDoneCallBack = nullptr; }

 private:
  using Link = std::shared_ptr<AsyncAction>;

  engine::Routine _ExecTask(std::vector<TaskStep> taskActionList, Link link);
  // Runs one step; an empty or throwing step is logged and reads as "end the task".
  float RunStep(const TaskStep& step);
  void StartTask(const Link& link, std::vector<TaskStep>& taskActionList);
  void OnTaskDone(const Link& link);
  // Completes a task's link and starts the task linked behind it.
  static void CompleteLink(AsyncAction& link);
  // Still the task this queue runs? False once Clear() (or a new chain) has replaced it.
  bool IsCurrent(const Link& link) const { return _curAsyncAction == link && !destroyed(); }

  Action _onCancelAllDoneCallBack;
  Link _lastAction;
  int _taskQueueExecTimes = 0;
  bool _isWaiting = false;
  bool _isCancel = false;
  bool _isCancelAll = false;
  bool _isRunning = false;
  int _maxQueueExecTimes = 0;
  Link _curAsyncAction;
  engine::Routine _lastTaskEnumerator;
  std::vector<QueueTask> _inactiveTaskList;
  bool _starting = false;  // a StartTask is starting a routine further up the stack
  Link _handedBack;        // a task that ended during that start, waiting for its link to complete
};

}  // namespace qv

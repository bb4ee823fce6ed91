/*
 * Turns a list of items into tasks on the object's queue, then adds one that announces the end.
 * The new run is built in the cancel callback, after the old chain has ended.
 */
#include "services/queue/task_sequence.h"

#include "engine/core/gameobject.h"

namespace qv {

GameQueueTask* TaskSequence::taskQueue() {
  if (!_taskQueue) _taskQueue = gameObject()->GetOrAddComponent<GameQueueTask>();
  return _taskQueue.get();
}

void TaskSequence::Begin() {
  engine::Ref<TaskSequence> self(this);  // the queue may outlive this component
  taskQueue()->CancelAll([self] {
    if (TaskSequence* sequence = self.get()) sequence->PlayFromStart();
  });
}

void TaskSequence::PlayFromStart() {
  GameQueueTask* queue = taskQueue();
  // Also zeroes the run count, which would otherwise count toward the queue's cap.
  queue->Clear();
  std::vector<GameQueueTask::TaskStep> steps;
  AppendSteps(steps);
  if (steps.empty()) return;
  // One task per step: a result of -1 ends only that item's task, and the next item still plays.
  for (GameQueueTask::TaskStep& step : steps) queue->ExecTask(std::move(step), 0);
  engine::Ref<TaskSequence> self(this);
  queue->ExecTask(
      [self] {
        if (TaskSequence* sequence = self.get()) sequence->OnTaskQueueComplete();
        return 0.f;
      },
      0);
}

void TaskSequence::OnTaskQueueComplete() {
  CompleteEvent().Invoke();
  if (_completeCallBack) {
    Action running = _completeCallBack;  // the callback may replace itself
    running();
  }
}

void TaskSequence::OnDestroy() {
  CompleteEvent().RemoveAllListeners();
  _completeCallBack = nullptr;
}

}  // namespace qv

#include "services/queue/ui_task_queue.h"

#include "engine/core/gameobject.h"

namespace qv {

void UITaskQueue::Awake() {
  if (!_uiTaskList.empty()) return;
  std::vector<UITask*> found;
  gameObject()->GetComponentsInChildren(found, true);
  _uiTaskList.assign(found.begin(), found.end());
}

void UITaskQueue::AppendSteps(std::vector<GameQueueTask::TaskStep>& steps) {
  for (const engine::Ref<UITask>& task : _uiTaskList) {
    // An item destroyed meanwhile holds the sequence for a frame, as a skipped one does.
    steps.emplace_back([task] { return task ? task->ExecTask() : 0.f; });
  }
}

}  // namespace qv

/*
 * Hands the non-null items to the sequence as steps and logs what they return and the end of the
 * list.
 */
#include "services/queue/u_timer_queue.h"

#include <fmt/format.h>

#include "engine/core/log.h"

namespace qv {

float UTimerQueue::TaskItem::ExecTask() {
  if (_skipTask) return 0;
  const float result = Fire();
  // Logged once the item has fired; the queue waits those seconds afterwards.
  engine::Debug::LogFormat("ExecTask done. Lasting[{0}]", {fmt::format("{}", result)});
  return result;
}

void UTimerQueue::OnTaskQueueComplete() {
  TaskSequence::OnTaskQueueComplete();
  engine::Debug::Log("OnTaskQueueComplete");
}

void UTimerQueue::AppendSteps(std::vector<GameQueueTask::TaskStep>& steps) {
  for (const std::shared_ptr<TaskItem>& item : _taskList) {
    if (item) steps.emplace_back([item] { return item->ExecTask(); });
  }
}

}  // namespace qv

#include "ui/widgets/go_utils.h"

#include "services/timer/u_timer.h"

namespace qv {

bool GOUtils::ExecQueueTask(engine::GameObject* obj, GameQueueTask::TaskStep taskAction1,
                            GameQueueTask::TaskStep taskAction2, GameQueueTask::TaskStep taskAction3,
                            GameQueueTask::TaskStep taskAction4, int bindID) {
  if (obj == nullptr) return false;
  return obj->GetOrAddComponent<GameQueueTask>()->ExecTask(std::move(taskAction1), std::move(taskAction2),
                                                           std::move(taskAction3), std::move(taskAction4), bindID);
}

void GOUtils::ClearQueueTask(engine::GameObject* obj) {
  if (obj == nullptr) return;
  if (auto* queue = obj->GetComponent<GameQueueTask>()) queue->Clear();
}

void GOUtils::TimerRunTask(engine::GameObject* obj, const std::string& taskName, float delayTime, float repeatTime,
                           int repeatCount, const Action& taskAction, const Action& repeatAction,
                           const Action& completeAction) {
  if (obj == nullptr) return;
  obj->GetOrAddComponent<UTimer>()->RunTask(taskName, delayTime, repeatTime, repeatCount, taskAction, repeatAction,
                                            completeAction);
}

void GOUtils::TimerStopTask(engine::GameObject* obj, const std::string& taskName) {
  if (obj == nullptr) return;
  auto* timer = obj->GetComponent<UTimer>();
  if (timer == nullptr) return;
  if (taskName.empty()) {
    timer->StopAllTask();
  } else {
    timer->StopTask(taskName);
  }
}

}  // namespace qv

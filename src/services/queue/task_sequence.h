// The body of the two designer sequences (UITaskQueue, UTimerQueue): Begin() plays their items
// one after another on the task queue of the same object, each item holding the next for its
// duration, and announces the end of the list. Main thread only.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "services/queue/callback.h"
#include "services/queue/event_list.h"
#include "services/queue/game_queue_task.h"

namespace qv {

class TaskSequence : public engine::Behaviour {
 public:
  // The task queue of this object, added when there is none.
  GameQueueTask* taskQueue();
  // Cancels a sequence that is still playing (once its running item's hold is over) and plays
  // the list from its first item; the first item runs inside this call when nothing was playing.
  // An empty list plays nothing, not even the completion.
  void Begin();
  // Fires the complete event, then the complete callback.
  virtual void OnTaskQueueComplete();
  void SetCompleteCallBack(Action callBack) { _completeCallBack = std::move(callBack); }
  void Wait() { taskQueue()->Wait(); }
  void Pulse() { taskQueue()->Pulse(); }
  // Ends the sequence after the running item, without the completion.
  void CancelAll() { taskQueue()->CancelAll(); }

  void OnDestroy() override;

 protected:
  // The task step of each item, in list order.
  virtual void AppendSteps(std::vector<GameQueueTask::TaskStep>& steps) = 0;
  virtual EventList& CompleteEvent() = 0;

 private:
  void PlayFromStart();

  Action _completeCallBack;
  engine::Ref<GameQueueTask> _taskQueue;
};

}  // namespace qv

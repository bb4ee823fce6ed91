// Plays the UITask items of its object and its descendants one after another (see
// TaskSequence). Main thread only.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "services/queue/task_sequence.h"
#include "services/queue/ui_task.h"

namespace qv {

class UITaskQueue : public TaskSequence {
 public:
  // The items in playing order; set in the editor, or found at creation when left empty.
  std::vector<engine::Ref<UITask>>& uiTaskList() { return _uiTaskList; }
  // Fired at the end of the list, before the complete callback.
  EventList& completeEvent() { return _completeEvent; }

  // An empty list becomes every UITask on this object and below it, inactive ones included,
  // parent before children.
  void Awake() override;

 protected:
  void AppendSteps(std::vector<GameQueueTask::TaskStep>& steps) override;
  EventList& CompleteEvent() override { return _completeEvent; }

 private:
  std::vector<engine::Ref<UITask>> _uiTaskList;
  EventList _completeEvent;
};

}  // namespace qv

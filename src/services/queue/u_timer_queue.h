// Plays a list of timed items, set up in the editor, one after another (see TaskSequence).
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/queue/sequence_item.h"
#include "services/queue/task_sequence.h"

namespace qv {

class UTimerQueue : public TaskSequence {
 public:
  // One item: like a UITask, without a related object. Its runs are written to the log.
  class TaskItem : public SequenceItem {
   public:
    const std::string& taskName() const { return _taskName; }
    void set_taskName(std::string name) { _taskName = std::move(name); }
    // The item's task step: 0 when skipped, else the result.
    float ExecTask();

   private:
    std::string _taskName;
  };

  // The items in playing order; shared, so that a playing sequence keeps its items.
  std::vector<std::shared_ptr<TaskItem>>& taskList() { return _taskList; }
  // Fired at the end of the list, before the complete callback.
  EventList& allCompleteEvent() { return _allCompleteEvent; }

  void OnTaskQueueComplete() override;

 protected:
  void AppendSteps(std::vector<GameQueueTask::TaskStep>& steps) override;
  EventList& CompleteEvent() override { return _allCompleteEvent; }

 private:
  std::vector<std::shared_ptr<TaskItem>> _taskList;
  EventList _allCompleteEvent;
};

}  // namespace qv

// What the items of the designer sequences (UITask, UTimerQueue::TaskItem) have in common: a
// duration that holds the sequence after the item, a skip switch, an event and a code callback
// fired when the item runs, and the result it hands to the task queue. Main thread only.
#pragma once

#include "services/queue/callback.h"
#include "services/queue/event_list.h"

namespace qv {

class SequenceItem {
 public:
  // Seconds of game time the sequence waits after this item.
  float duration() const { return _duration; }
  void set_duration(float seconds) { _duration = seconds; }
  bool skipTask() const { return _skipTask; }
  void set_skipTask(bool skip) { _skipTask = skip; }
  // Fired when the item runs, before the code callback.
  EventList& taskEvent() { return _taskEvent; }

  void SetTaskCallBack(Action callBack) { _taskCallBack = std::move(callBack); }
  // Called from the item's own event or callback: the sequence goes on at once instead of
  // waiting the item's duration.
  void Cancel() { _taskResult = -1; }
  // Drops the run-time listeners of the event and the code callback.
  void Release();

 protected:
  // Runs the item: the result starts as the duration, then the event and the callback fire
  // (either may cancel). Returns the result.
  float Fire();

  float _duration = 0;
  bool _skipTask = false;
  EventList _taskEvent;
  Action _taskCallBack;
  float _taskResult = 0;
};

}  // namespace qv

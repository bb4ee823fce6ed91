/*
 * Runs a list of small state machines, one per task, driven by two fields: beginTime tells whether
 * the task runs, allreadyRepeate how far it got. The starting methods reset both and switch
 * polling on; Update advances each running task by at most one repeat per frame and switches
 * polling off when a pass finds none active. Events go out through Fire, whose callbacks may call
 * back into the timer, so Update changes a task's state before it fires.
 */
#include "services/timer/u_timer.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/facades.h"

namespace qv {
namespace {

float Now() { return static_cast<float>(engine::Time::realtimeSinceStartup()); }

std::string GeneratedName(size_t position) { return "Task_" + std::to_string(position); }

}  // namespace

void UTimer::Begin() {
  for (size_t i = 0; i < timerTasks.size(); ++i) {
    UTimerTask* task = timerTasks[i].get();
    if (task == nullptr) continue;
    if (task->taskName.empty()) task->taskName = GeneratedName(i + 1);
    Restart(*task);
  }
  _timerRuning = true;
}

void UTimer::RunTask(const std::string& taskName) {
  if (TaskPtr task = GetTimerTask(taskName)) {
    Restart(*task);
    _timerRuning = true;
  }
}

UTimer::TaskPtr UTimer::RunTask(std::string taskName, float delayTime, float repeatTime, int repeatCount,
                                const Action& taskAction, const Action& repeatAction, const Action& completeAction) {
  if (taskName.empty()) taskName = GeneratedName(timerTasks.size() + 1);
  TaskPtr task = GetTimerTask(taskName);
  if (!task) {
    task = std::make_shared<UTimerTask>();
    task->taskName = std::move(taskName);
    timerTasks.push_back(task);
  }
  task->repeatCount = repeatCount;
  task->delayTime = std::max(delayTime, 0.f);
  task->repeatTime = std::max(repeatTime, 0.f);
  // Only the event lists are rewired here; callbacks given to SetTaskEvent stay and still run
  // after the listeners.
  const std::pair<EventList*, const Action*> events[] = {
      {&task->taskEvent, &taskAction}, {&task->repeateEvent, &repeatAction}, {&task->completeEvent, &completeAction}};
  for (auto [event, action] : events) {
    event->RemoveAllListeners();
    event->AddListener(*action);
  }
  Restart(*task);
  _timerRuning = true;
  return task;
}

void UTimer::StopTask(const std::string& taskName) {
  if (TaskPtr task = GetTimerTask(taskName)) {
    // Update skips a task whose beginTime is 0. The delay, interval and count stay, so RunTask by
    // name can start it again.
    task->beginTime = 0;
    task->allreadyRepeate = -1;
  }
}

void UTimer::SetTaskEvent(const std::string& taskName, Action taskEventCallBack, Action repeatEventCallBack,
                          Action completeEventCallBack) {
  if (TaskPtr task = GetTimerTask(taskName)) {
    task->taskEventCallBack = std::move(taskEventCallBack);
    task->repeatEventCallBack = std::move(repeatEventCallBack);
    task->completeEventCallBack = std::move(completeEventCallBack);
  }
}

void UTimer::StopAllTask() {
  for (const TaskPtr& task : timerTasks) {
    if (!task) continue;
    task->beginTime = 0;
    task->allreadyRepeate = -1;
  }
  _timerRuning = false;
}

UTimer::TaskPtr UTimer::GetTimerTask(const std::string& taskName) const {
  for (const TaskPtr& task : timerTasks)
    if (task && task->taskName == taskName) return task;
  return nullptr;
}

void UTimer::PlaySound(const std::string& soundName) {
  if (soundPlayer_ != nullptr) soundPlayer_(soundName);
}

void UTimer::Start() {
  if (_autoBegin) Begin();
}

void UTimer::Update() {
  if (!_timerRuning) return;
  const float now = Now();
  bool anyActive = false;
  // Index walk with the size read each time: a callback may append tasks (they run this frame)
  // or replace the list, so a task is held from its first event on.
  for (size_t i = 0; i < timerTasks.size(); ++i) {
    UTimerTask* task = timerTasks[i].get();
    if (task == nullptr || task->beginTime == 0) continue;
    TaskPtr held;
    // With a start at 10 s, delay 2, interval 3 and count 2, the task event fires past 12 s and
    // the repeats past 15 s and 18 s; the completion follows in the same frame as the second
    // repeat.
    const float start = task->beginTime + task->delayTime;
    if (task->allreadyRepeate == -1) {
      if (now > start) {
        held = timerTasks[i];
        // Set before firing, so a callback that restarts or stops this task has the last word.
        task->allreadyRepeate = 0;
        Fire(task->taskEvent, task->taskEventCallBack);
        anyActive = true;
        continue;  // neither a repeat nor the completion in the frame of the task event
      }
    } else if (now > start + task->repeatTime * static_cast<float>(task->allreadyRepeate + 1)) {
      held = timerTasks[i];
      ++task->allreadyRepeate;  // one repeat per frame: a backlog catches up over the next frames
      Fire(task->repeateEvent, task->repeatEventCallBack);
    }
    // With an interval and a count of 0 or less the first bracket is false, so such a task goes on
    // until it is stopped.
    if ((task->repeatTime == 0 || task->repeatCount > 0) && task->allreadyRepeate >= task->repeatCount) {
      if (!held) held = timerTasks[i];
      // Cleared before the event, so a completion callback can run the same task again and its new
      // start time survives.
      task->beginTime = 0;
      Fire(task->completeEvent, task->completeEventCallBack);
    }
    anyActive = true;
  }
  // A task that fired counts as active even when it has just completed. This keeps polling on for
  // a task its callback started earlier in the list, which this pass had already gone by.
  _timerRuning = anyActive;
}

void UTimer::Fire(const EventList& event, const Action& callBack) {
  // Listeners go first, and the callback is examined only afterwards, so one that a listener has
  // just set runs already in this call.
  event.Invoke();
  if (!callBack) return;
  Action running = callBack;  // the callback may replace itself while it runs
  running();
}

void UTimer::Restart(UTimerTask& task) {
  task.beginTime = Now();
  task.allreadyRepeate = -1;
}

}  // namespace qv

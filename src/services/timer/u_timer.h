// Named timer tasks on a scene object, polled every frame against real time since start-up (the
// time scale does not slow them). A task fires its task event once its delay is over, then
// repeat events at a fixed interval, a given number of times or without end, and then its
// completion event. Designers set tasks up in the editor; code adds, restarts and stops them by
// name. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "services/queue/callback.h"
#include "services/queue/event_list.h"

namespace qv {

class UTimer : public engine::Behaviour {
 public:
  // One named task. Shared, so that a task handed out stays valid while the list changes.
  struct UTimerTask {
    std::string taskName;
    float delayTime = 0;   // seconds from the start to the task event
    float repeatTime = 0;  // repeat interval; 0 allows a repeat in every frame
    // Repeats: above 0 that many; with an interval, 0 or less repeats without end; without an
    // interval, 0 or 1 gives one repeat (see Update).
    int repeatCount = 0;
    EventList taskEvent;
    EventList repeateEvent;
    EventList completeEvent;
    Action taskEventCallBack;
    Action repeatEventCallBack;
    Action completeEventCallBack;
    float beginTime = 0;       // real time of the start; 0 means stopped
    int allreadyRepeate = -1;  // -1 until the task event, then the repeats fired
  };
  using TaskPtr = std::shared_ptr<UTimerTask>;

  // Start every task when the component starts.
  bool autoBegin() const { return _autoBegin; }
  void set_autoBegin(bool on) { _autoBegin = on; }

  // The tasks in list order; lookups take the first task of a name.
  std::vector<TaskPtr> timerTasks;

  // Starts every task from now, naming unnamed ones "Task_{n}" after their 1-based position.
  void Begin();
  // Restarts the named task from now; unknown names do nothing.
  void RunTask(const std::string& taskName);
  // Creates the named task (an empty name becomes "Task_{count + 1}") or updates it, replaces the
  // run-time listeners of its three events by the given actions (editor-wired ones stay), and
  // starts it from now. Negative times act as 0.
  TaskPtr RunTask(std::string taskName, float delayTime, float repeatTime, int repeatCount, const Action& taskAction,
                  const Action& repeatAction, const Action& completeAction);
  // Stops the named task; nothing fires, not even its completion.
  void StopTask(const std::string& taskName);
  // Replaces the three code callbacks of the named task (none clears one).
  void SetTaskEvent(const std::string& taskName, Action taskEventCallBack, Action repeatEventCallBack,
                    Action completeEventCallBack);
  // Stops every task and the per-frame polling.
  void StopAllTask();
  // The first task of that name, or null.
  TaskPtr GetTimerTask(const std::string& taskName) const;
  // Plays the named sound effect (a target for editor-wired events) through the sound player
  // the media layer installs; nothing without one.
  void PlaySound(const std::string& soundName);

  // What PlaySound plays through: the audio player's entry, installed by the media layer when
  // the program sets up its types (this layer sits below the players). Main thread only.
  using SoundPlayer = int (*)(const std::string& soundName);
  static void SetSoundPlayer(SoundPlayer player) { soundPlayer_ = player; }

  void Start() override;
  // Polls the tasks; goes quiet one frame after the last task stopped or completed.
  void Update() override;
  void OnDestroy() override { timerTasks.clear(); }

 private:
  static void Fire(const EventList& event, const Action& callBack);
  void Restart(UTimerTask& task);

  bool _autoBegin = false;
  bool _timerRuning = false;
  // Program wiring, the same for every engine.
  static inline SoundPlayer soundPlayer_ = nullptr;
};

}  // namespace qv

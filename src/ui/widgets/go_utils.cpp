// GOUtils: timers, task queues, on-demand downloads and video.
#include "ui/widgets/go_utils.h"

#include "media/media_player.h"
#include "resources/downloads/game_async_res.h"
#include "resources/downloads/game_res_download_state.h"
#include "services/queue/ui_task.h"
#include "services/queue/ui_task_queue.h"
#include "services/timer/u_timer.h"

namespace qv {

// Forwards script calls to the components of one scene object and keeps no state here: whatever a
// call starts or sets lives on in the component. ExecQueueTask, TimerRunTask, PlayVideo and the
// download starts and event setters add a missing component, while the other helpers only look
// theirs up and do nothing without it. Order therefore matters: TimerSetTaskEvent on an object
// whose timer TimerRunTask has not yet made is lost, not kept for later. The download starts and
// event setters also require on-demand resources to be enabled, which stopping and pausing do not.
bool GOUtils::ExecQueueTask(engine::GameObject* obj, GameQueueTask::TaskStep taskAction1,
                            GameQueueTask::TaskStep taskAction2, GameQueueTask::TaskStep taskAction3,
                            GameQueueTask::TaskStep taskAction4, int bindID) {
  if (obj == nullptr) return false;
  return obj->GetOrAddComponent<GameQueueTask>()->ExecTask(std::move(taskAction1), std::move(taskAction2),
                                                           std::move(taskAction3), std::move(taskAction4), bindID);
}

void GOUtils::ClearQueueTask(engine::GameObject* obj) {
  if (obj == nullptr) return;
  // Looked up, not added: clearing an object that never had a queue must not leave an empty one on
  // it.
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
  // The empty name acts as a wildcard, so a caller that builds task names must make sure they are
  // not empty, or it stops every task of the timer.
  if (taskName.empty()) {
    timer->StopAllTask();
  } else {
    timer->StopTask(taskName);
  }
}

void GOUtils::TimeStartTask(engine::GameObject* obj, const std::string& taskName) {
  if (obj == nullptr) return;
  // Passes the name alone, so the times, repeat count and actions have to be on the timer already,
  // from an earlier TimerRunTask for instance.
  if (auto* timer = obj->GetComponent<UTimer>()) timer->RunTask(taskName);
}

void GOUtils::TimerBegin(engine::GameObject* obj) {
  if (obj == nullptr) return;
  if (auto* timer = obj->GetComponent<UTimer>()) timer->Begin();
}

void GOUtils::TimerSetTaskEvent(engine::GameObject* obj, const std::string& taskName, const Action& taskEventCallBack,
                                const Action& repeatEventCallBack, const Action& completeEventCallBack) {
  if (obj == nullptr) return;
  if (auto* timer = obj->GetComponent<UTimer>()) {
    // All three actions are handed over as they come, empty ones included; unlike PlayVideo,
    // nothing here holds an empty one back.
    timer->SetTaskEvent(taskName, taskEventCallBack, repeatEventCallBack, completeEventCallBack);
  }
}

void GOUtils::SetQueueTaskState(engine::GameObject* obj, int state) {
  if (obj == nullptr) return;
  auto* queue = obj->GetComponent<GameQueueTask>();
  if (queue == nullptr) return;
  switch (state) {
    case 1:
      queue->Wait();
      break;
    case 2:
      queue->Pulse();
      break;
    case 3:
      queue->Cancel();
      break;
    case 4:
      queue->CancelAll();
      break;
    default:
      break;
  }
}

void GOUtils::BeginUITaskQueue(engine::GameObject* obj) {
  if (obj == nullptr) return;
  if (auto* queue = obj->GetComponent<UITaskQueue>()) queue->Begin();
}

void GOUtils::SetUITaskQueueCompleteCallBack(engine::GameObject* obj, const Action& callback) {
  if (obj == nullptr) return;
  if (auto* queue = obj->GetComponent<UITaskQueue>()) queue->SetCompleteCallBack(callback);
}

void GOUtils::SetUITaskCallBack(engine::GameObject* obj, const Action& callback) {
  if (obj == nullptr) return;
  if (auto* task = obj->GetComponent<UITask>()) task->SetTaskCallBack(callback);
}

void GOUtils::CancelUITask(engine::GameObject* obj) {
  if (obj == nullptr) return;
  if (auto* task = obj->GetComponent<UITask>()) task->Cancel();
}

bool GOUtils::StartDownloadAsyncRes(engine::GameObject* obj, const std::string& assetName,
                                    const GameSingleAsyncRes::DownloadStateCallback& callback) {
  if (obj == nullptr || !GameAsyncRes::IsAsyncEnable()) {
    // Reported synchronously, before this call returns, so the caller's state must be ready for
    // the callback before it sees the false result.
    if (callback) callback(static_cast<int32_t>(GameResDownloadState::FAILED), 0, 0);
    return false;
  }
  // From here the result is whatever Start returns; a false from it does not mean that the FAILED
  // report above was made.
  return obj->GetOrAddComponent<GameSingleAsyncRes>()->Start(assetName, callback, 0);
}

void GOUtils::StopDownloadAsyncRes(engine::GameObject* obj) {
  if (obj == nullptr) return;
  // Not tied to IsAsyncEnable, so a download that is already running can still be stopped after
  // on-demand resources are switched off.
  if (auto* download = obj->GetComponent<GameSingleAsyncRes>()) download->Stop();
}

void GOUtils::SetDownloadAsyncResEvent(engine::GameObject* obj,
                                       const GameSingleAsyncRes::DownloadStateCallback& callback, bool isDetail) {
  // Silent, unlike StartDownloadAsyncRes: the callback hears no FAILED when it cannot be attached.
  if (obj == nullptr || !GameAsyncRes::IsAsyncEnable()) return;
  obj->GetOrAddComponent<GameSingleAsyncRes>()->SetDownloadEvent(callback, isDetail);
}

bool GOUtils::StartMultiDownloadAsyncRes(engine::GameObject* obj,
                                         const GameMultiAsyncRes::DownloadStateCallback& callback, bool isDetail) {
  if (obj == nullptr || !GameAsyncRes::IsAsyncEnable()) return false;
  return obj->GetOrAddComponent<GameMultiAsyncRes>()->Start(callback, isDetail);
}

void GOUtils::PauseMultiDownloadAsyncRes(engine::GameObject* obj, bool isPause) {
  if (obj == nullptr) return;
  // A pause sent before the component exists is not remembered for a later
  // StartMultiDownloadAsyncRes.
  if (auto* download = obj->GetComponent<GameMultiAsyncRes>()) download->set_isPaused(isPause);
}

void GOUtils::SetMultiDownloadAsyncResEvent(engine::GameObject* obj,
                                            const GameMultiAsyncRes::DownloadStateCallback& callback, bool isDetail) {
  if (obj == nullptr || !GameAsyncRes::IsAsyncEnable()) return;
  obj->GetOrAddComponent<GameMultiAsyncRes>()->SetDownloadEvent(callback, isDetail);
}

void GOUtils::PlayVideo(engine::GameObject* obj, const std::string& videoName, bool isLoop, int sourceType,
                        const Action& onComplete, const Action& onPrepared) {
  if (obj == nullptr) return;
  auto* player = obj->GetOrAddComponent<MediaPlayer>();
  // The cast checks no range, so sourceType must already be a value of VideoSourceType.
  player->PlayVideo(videoName, isLoop, static_cast<MediaPlayer::VideoSourceType>(sourceType));
  // The player is reused between calls, so a listener given for one video also stays for the next
  // when that call passes none.
  if (onComplete) player->SetCompleteListener(onComplete);
  if (onPrepared) player->SetPreparedListener(onPrepared);
}

}  // namespace qv

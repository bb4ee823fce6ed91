/*
 * Fetches the bundle of one asset and tells two listeners: the caller passed to Start, who is let
 * go after a final state, and a standing event that outlasts single attempts. Start ends the
 * previous attempt, looks up the record and hands the downloader a task; OnTaskState retries
 * through Start or has the bundle loaded, and Report passes the outcome on. Stopping an active
 * attempt or destroying the component raises attempt_, by which late load answers and re-entered
 * reports are recognised.
 */
#include "resources/downloads/game_single_async_res.h"

#include <fmt/format.h>

#include "engine/core/gameobject.h"
#include "resources/game_res_loader.h"
#include "services/logging/qv_debug.h"

namespace qv {

void GameSingleAsyncRes::Awake() { _isWarm = true; }

void GameSingleAsyncRes::OnDestroy() {
  if (_downloadTaskId != 0) {
    // Only the callback is taken away; the download itself goes on and can still fill the bundle
    // cache.
    if (GameResDownloader* downloader = _downloader.get()) downloader->UnBindTask(_downloadTaskId);
  }
  ++attempt_;
  _downloadTaskId = 0;
  _onDownloadState = nullptr;
  _downloader.reset();
  _downloadEvent = nullptr;
  _lastEventState = -1;
}

bool GameSingleAsyncRes::Start(const std::string& assetName, DownloadStateCallback onDownloadState, int32_t tryTimes) {
  if (!_isWarm) {
    // Runs the creation hook, so that the destruction hook will run too.
    gameObject()->SetActive(true);
    gameObject()->SetActive(false);
  }
  // Has to come before the new caller is stored, since Stop recognises an active attempt by its
  // caller and then clears that member.
  Stop();
  _onDownloadState = onDownloadState;

  // No record means the asset is not on demand or its bundle has already left the register; the
  // caller then hears FAILED and no task is made.
  GameAsyncRes::InfoPtr info = GameAsyncRes::Get(assetName);
  if (!info) {
    Report(nullptr, GameResDownloadState::FAILED, 0, 0);
    return false;
  }
  GameResDownloader* downloader = GameResDownloader::GetOrCreateDownloader(SINGLE_ASYNC_DOWNLOADER);
  _downloader = downloader;
  const engine::Ref<GameSingleAsyncRes> self(this);
  GameResDownloadTask::StateCallback onTask = [self, info, assetName, onDownloadState, tryTimes](
                                                  int32_t state, float progress, int32_t downloadSize, int32_t) {
    if (GameSingleAsyncRes* handle = self.get())
      handle->OnTaskState(info, assetName, onDownloadState, tryTimes, state, progress, downloadSize);
  };
  // Read after Stop has raised it, so it names the attempt this task belongs to.
  const uint32_t attempt = attempt_;
  const int32_t taskId = downloader->Start(info->bundleName, info->urls, info->hash, info->size, std::move(onTask), 10,
                                           TASK_IMMEDIATELY_START);
  // A download that ended within the call may have started the next attempt already.
  if (self && attempt_ == attempt) _downloadTaskId = taskId;
  // True says that a task was handed over, not that the download succeeded.
  return true;
}

void GameSingleAsyncRes::OnTaskState(const GameAsyncRes::InfoPtr& info, const std::string& assetName,
                                     const DownloadStateCallback& onDownloadState, int32_t tryTimes, int32_t state,
                                     float progress, int32_t downloadSize) {
  switch (static_cast<GameResDownloadState>(state)) {
    case GameResDownloadState::FAILED:
      // The count travels with the task's callback. With TASK_TRY_TIMES at 2, failures of tries 0
      // and 1 start again and a failure of try 2 is reported.
      if (tryTimes < TASK_TRY_TIMES) {
        // Both references point into the task's callback, which Stop unbinds during this call; the
        // copy the downloader is calling keeps them alive.
        Start(assetName, onDownloadState, tryTimes + 1);
      } else {
        Report(info.get(), GameResDownloadState::FAILED, 0, 0);
      }
      return;
    case GameResDownloadState::SUCCESS: {
      const engine::Ref<GameSingleAsyncRes> self(this);
      const uint32_t attempt = attempt_;
      GameResLoader::INSTANCE()->LoadAssetBundle(info->bundleName, info->manifestName, info->hash, info->urls,
                                                 info->loadSource == "Package", [self, attempt, info](bool ok) {
                                                   GameSingleAsyncRes* handle = self.get();
                                                   // The load may answer after a Stop or a new Start,
                                                   // whose listeners must not hear the result of this
                                                   // attempt.
                                                   if (handle != nullptr && handle->attempt_ == attempt) {
                                                     if (ok) {
                                                       handle->Report(info.get(), GameResDownloadState::SUCCESS, 1.f,
                                                                      info->size);
                                                     } else {
                                                       handle->Report(info.get(), GameResDownloadState::FAILED, 0, 0);
                                                     }
                                                   } else if (ok) {
                                                     // Nobody listens any more, but the bundle is loaded: it is no longer on demand.
                                                     GameAsyncRes::OnAsyncResDownloadSuccess(info->bundleName);
                                                   }
                                                 });
      return;
    }
    default:
      Report(info.get(), static_cast<GameResDownloadState>(state), progress, downloadSize);
      return;
  }
}

void GameSingleAsyncRes::Stop() {
  // Without a caller there is no attempt to end, so a Stop after a final report does nothing and
  // sends no STOP.
  if (!_onDownloadState) return;
  if (GameResDownloader* downloader = _downloader.get()) downloader->UnBindTask(_downloadTaskId);
  ++attempt_;
  _downloadTaskId = 0;
  _onDownloadState = nullptr;
  _downloader.reset();
  if (_downloadEvent) {
    // Told after the attempt's fields are cleared, so the listener sees a handle at rest.
    const DownloadStateCallback event = _downloadEvent;
    event(static_cast<int32_t>(GameResDownloadState::STOP), 0, 0);
  }
  _lastEventState = -1;
}

void GameSingleAsyncRes::SetDownloadEvent(DownloadStateCallback dlEvent, bool isDetail) {
  _downloadEvent = std::move(dlEvent);
  _isDetailEvent = isDetail;
  // Lets a new listener hear the next state even when the previous one had been told the same.
  _lastEventState = -1;
}

void GameSingleAsyncRes::Report(const GameAsyncResInfo* info, GameResDownloadState state, float progress,
                                int32_t size) {
  const auto code = static_cast<int32_t>(state);
  if (info != nullptr) {
    QVDebug::LogWarning(fmt::format("SingleAsnycRes Download State [{}] [{}] [{}] [{}]", info->bundleName,
                                    GameResDownloadStateName(state), progress, size));
    // Done ahead of the callbacks, so that a listener asking the register finds the bundle no
    // longer on demand.
    if (state == GameResDownloadState::SUCCESS) GameAsyncRes::OnAsyncResDownloadSuccess(info->bundleName);
  }
  const bool final = state == GameResDownloadState::SUCCESS || state == GameResDownloadState::FAILED;
  // The callbacks may stop or restart this handle; what they set up must survive this report.
  const engine::Ref<GameSingleAsyncRes> self(this);
  const uint32_t attempt = attempt_;
  if (_onDownloadState) {
    const DownloadStateCallback caller = _onDownloadState;
    caller(code, progress, size);
    // A changed number means the callback stopped or restarted the handle; going on would tell the
    // event an outdated state and clear the new caller below.
    if (!self || attempt_ != attempt) return;
  }
  // States above 1 always pass. Without detail, DOWNLOADING at 0.1 and then at 0.2 reaches the
  // event once, because the second has the same code as the last.
  if (_downloadEvent && (code > 1 || _isDetailEvent || code != _lastEventState)) {
    const DownloadStateCallback event = _downloadEvent;
    event(code, progress, size);
    if (!self || attempt_ != attempt) return;
  }
  _lastEventState = code;
  // The caller hears one final state at most.
  if (final) _onDownloadState = nullptr;
}

}  // namespace qv

/*
 * Walks a snapshot of the registered bundles by index, one at a time. StartDownload hands the
 * current bundle to the downloader, OnTaskState retries it or passes it to the loader, and
 * OnBundleLoaded moves the index and calls StartDownload again. Answers may arrive late, so each
 * carries the run number and index it was made for and moves the run only while both still match.
 * Report is the way out to the listener, and a success report also ends the run through Clear.
 */
#include "resources/downloads/game_multi_async_res.h"

#include <utility>

#include "resources/game_res_loader.h"

namespace qv {

bool GameMultiAsyncRes::Start(DownloadStateCallback onDownloadState, bool isDetail) {
  // Raised before anything is overwritten, so that answers still on their way from an earlier run
  // no longer match.
  ++run_;
  _onDownloadState = std::move(onDownloadState);
  _isDetail = isDetail;
  _allAsyncRes = GameAsyncRes::GetAll();
  _totalCount = 0;
  _totalSize = 0;
  _downloadedSize = 0;
  _curDownloadIndex = 0;
  _curTaskId = 0;
  _lastDownloadIndex = -1;
  _isPaused = false;
  failed_loads_ = 0;
  if (_allAsyncRes.empty()) {
    // Index and total are both 0, so Report does not take this for an unfinished run: it tells the
    // listener and clears.
    Report(nullptr, GameResDownloadState::SUCCESS, 0, 0, 0);
    return true;
  }
  GameResDownloader* downloader = GameResDownloader::GetOrCreateDownloader(MULTI_ASYNC_DOWNLOADER);
  _downloader = downloader;
  downloader->CancelAll();
  _totalCount = static_cast<int32_t>(_allAsyncRes.size());
  for (const GameAsyncRes::InfoPtr& info : _allAsyncRes) _totalSize += info->size;
  StartDownload(false, 0);
  return true;
}

void GameMultiAsyncRes::Resume() {
  if (!_isPaused) return;
  // The flag has to fall first, because StartDownload returns at once while it is set.
  _isPaused = false;
  StartDownload(true, 0);
}

void GameMultiAsyncRes::set_isPaused(bool paused) {
  if (!paused && _isPaused) {
    Resume();
    return;
  }
  _isPaused = paused;
}

void GameMultiAsyncRes::SetDownloadEvent(DownloadStateCallback onDownloadState, bool isDetail) {
  _onDownloadState = std::move(onDownloadState);
  _isDetail = isDetail;
  // Without this, a new listener that wants no detail would not hear of the bundle already in
  // progress.
  _lastDownloadIndex = -1;
}

void GameMultiAsyncRes::Clear() {
  ++run_;
  _onDownloadState = nullptr;
  _downloader.reset();
  _allAsyncRes.clear();
  _totalSize = 0;
  _downloadedSize = 0;
  _curDownloadIndex = 0;
  _totalCount = 0;
  _curTaskId = 0;
  _lastDownloadIndex = -1;
  _isPaused = false;
  failed_loads_ = 0;
}

void GameMultiAsyncRes::StartDownload(bool isResume, int32_t tryTimes) {
  if (_isPaused) return;
  if (_curDownloadIndex >= _totalCount) {
    if (failed_loads_ > 0) {
      // A bundle that did not load is no success of the run.
      const uint32_t run = run_;
      Report(nullptr, GameResDownloadState::FAILED, _totalCount, _totalCount, 0);
      // A FAILED report leaves the run in place, unlike SUCCESS, so it is cleared here unless the
      // callback has begun a new one.
      if (run_ == run) Clear();
    } else {
      Report(nullptr, GameResDownloadState::SUCCESS, _totalCount, _totalCount, 0);
    }
    return;
  }
  GameResDownloader* downloader = _downloader.get();
  if (downloader == nullptr) {
    // Its downloader was destroyed meanwhile: the run goes on in a new one.
    downloader = GameResDownloader::GetOrCreateDownloader(MULTI_ASYNC_DOWNLOADER);
    _downloader = downloader;
  }
  if (isResume) {
    _lastDownloadIndex = -1;
    // A task still waiting or downloading will move the run on by itself; starting another would
    // fetch the same bundle twice.
    if (GameResDownloader::TaskPtr task = downloader->GetTask(_curTaskId);
        task && (task->state == GameResDownloadState::WAITING || task->state == GameResDownloadState::DOWNLOADING))
      return;
  }
  const size_t index = static_cast<size_t>(_curDownloadIndex);
  const GameAsyncRes::InfoPtr info = _allAsyncRes[index];
  const engine::Ref<GameMultiAsyncRes> self(this);
  const uint32_t run = run_;
  Report(info.get(), GameResDownloadState::DOWNLOADING, _curDownloadIndex, _totalCount, 0);
  // The listener may have destroyed, restarted, cleared or paused this object. After a pause the
  // index has not moved, so Resume begins with this same bundle.
  if (!self || run_ != run || _isPaused) return;

  GameResDownloadTask::StateCallback onTask = [self, run, index, tryTimes](int32_t state, float, int32_t downloadSize,
                                                                           int32_t) {
    GameMultiAsyncRes* handle = self.get();
    if (handle != nullptr && handle->IsCurrent(run, index)) handle->OnTaskState(index, tryTimes, state, downloadSize);
  };
  const int32_t taskId =
      downloader->Start(info->bundleName, info->urls, info->hash, info->size, std::move(onTask), 10, true);
  // A download that ended within the call has moved the run on already.
  if (self && run_ == run && static_cast<size_t>(_curDownloadIndex) == index) _curTaskId = taskId;
}

void GameMultiAsyncRes::OnTaskState(size_t index, int32_t tryTimes, int32_t state, int32_t downloadSize) {
  const GameAsyncRes::InfoPtr info = _allAsyncRes[index];
  switch (static_cast<GameResDownloadState>(state)) {
    case GameResDownloadState::FAILED:
      // With TASK_TRY_TIMES at 3, tries 0, 1 and 2 lead to another download and a failure of try 3
      // is reported, four downloads in all. The index stays put.
      if (tryTimes < TASK_TRY_TIMES) {
        StartDownload(false, tryTimes + 1);
      } else {
        Report(info.get(), GameResDownloadState::FAILED, _curDownloadIndex, _totalCount, downloadSize);
      }
      return;
    case GameResDownloadState::SUCCESS: {
      const engine::Ref<GameMultiAsyncRes> self(this);
      const uint32_t run = run_;
      GameResLoader::INSTANCE()->LoadAssetBundle(info->bundleName, info->manifestName, info->hash, info->urls, false,
                                                 [self, run, index, info](bool ok) {
                                                   GameMultiAsyncRes* handle = self.get();
                                                   if (handle != nullptr && handle->IsCurrent(run, index)) {
                                                     handle->OnBundleLoaded(index, ok);
                                                   } else if (ok) {
                                                     // The run has moved on, but the bundle is loaded all
                                                     // the same and must leave the register.
                                                     GameAsyncRes::OnAsyncResDownloadSuccess(info->bundleName);
                                                   }
                                                 });
      return;
    }
    default:
      Report(info.get(), static_cast<GameResDownloadState>(state), _curDownloadIndex, _totalCount, downloadSize);
      return;
  }
}

void GameMultiAsyncRes::OnBundleLoaded(size_t index, bool ok) {
  const GameAsyncRes::InfoPtr info = _allAsyncRes[index];
  if (ok) {
    GameAsyncRes::OnAsyncResDownloadSuccess(info->bundleName);
  } else {
    ++failed_loads_;
  }
  // Counted even when the load failed, so that the sum still reaches the total: sizes 100 and 50
  // give 100, then 150.
  _downloadedSize += info->size;
  ++_curDownloadIndex;
  StartDownload(false, 0);
}

void GameMultiAsyncRes::Report(const GameAsyncResInfo* info, GameResDownloadState state, int32_t index, int32_t total,
                               int32_t currentSize) {
  static const std::string kNoBundle;
  const std::string& name = info != nullptr ? info->bundleName : kNoBundle;
  const bool listening = _onDownloadState && !_isPaused;
  switch (state) {
    case GameResDownloadState::FAILED:
      if (listening) {
        // Called through a copy, since the callback may replace or clear the member while it runs.
        const DownloadStateCallback callback = _onDownloadState;
        callback(name, 3, index, total, currentSize, _downloadedSize, _totalSize);
      }
      return;
    case GameResDownloadState::SUCCESS: {
      if (index < total) return;
      const uint32_t run = run_;
      if (listening) {
        const DownloadStateCallback callback = _onDownloadState;
        callback(name, 2, index, total, currentSize, _downloadedSize, _totalSize);
      }
      // A callback that started a new run keeps it.
      if (run_ == run) Clear();
      return;
    }
    default:
      if (listening && (_isDetail || index != _lastDownloadIndex)) {
        // Stored before the call, so that a SetDownloadEvent made inside the callback can reset it
        // to -1 and have that last.
        _lastDownloadIndex = index;
        const DownloadStateCallback callback = _onDownloadState;
        callback(name, 1, index, total, currentSize, _downloadedSize, _totalSize);
      }
      return;
  }
}

}  // namespace qv

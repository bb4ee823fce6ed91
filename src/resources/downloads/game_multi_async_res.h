// Fetches and loads every registered on-demand bundle, one after another, through the shared
// downloader "MultiAsync", with pause and resume and progress totals. A run ends with one final
// report: SUCCESS when every bundle was fetched and loaded, FAILED when a download failed
// beyond its retries (the run then stands still at that bundle until started again) or when a
// fetched bundle did not load (the run goes on with the others and reports FAILED at the end;
// such bundles stay registered for a later run). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "resources/downloads/game_async_res.h"
#include "resources/downloads/game_res_download_state.h"
#include "resources/downloads/game_res_downloader.h"
#include "services/queue/callback.h"

namespace qv {

class GameMultiAsyncRes : public engine::Behaviour {
 public:
  // (bundle name, state, current index, total count, current bundle's downloaded size,
  // downloaded size of finished bundles, total size).
  using DownloadStateCallback =
      Callback<void(const std::string& bundleName, int32_t state, int32_t index, int32_t total, int32_t currentSize,
                    int32_t downloadedSize, int32_t totalSize)>;

  static inline const std::string MULTI_ASYNC_DOWNLOADER = "MultiAsync";
  // How many times a failed download is tried again; scripts may change it.
  static inline int32_t TASK_TRY_TIMES = 3;

  // Starts a run over every registered bundle (the downloader's earlier tasks are dropped).
  // With nothing registered it reports SUCCESS at once. Without `isDetail` the callback hears
  // once per bundle while it downloads, and the final state.
  bool Start(DownloadStateCallback onDownloadState, bool isDetail);
  // While paused the current download runs to its end, but no next one starts and nothing is
  // reported.
  void Pause() { _isPaused = true; }
  // Goes on with the current bundle (nothing when its download still runs).
  void Resume();
  bool isPaused() const { return _isPaused; }
  // Writing false while paused resumes; other writes only store.
  void set_isPaused(bool paused);
  // Replaces the callback and the detail flag.
  void SetDownloadEvent(DownloadStateCallback onDownloadState, bool isDetail);
  // Back to rest: no callback, no run. Tasks already handed to the downloader go on.
  void Clear();

  void OnDestroy() override { Clear(); }

 private:
  void StartDownload(bool isResume, int32_t tryTimes);
  // Whether an answer for bundle `index` of run `run` is about the bundle in hand.
  bool IsCurrent(uint32_t run, size_t index) const {
    return run_ == run && static_cast<size_t>(_curDownloadIndex) == index;
  }
  void OnTaskState(size_t index, int32_t tryTimes, int32_t state, int32_t downloadSize);
  void OnBundleLoaded(size_t index, bool ok);
  void Report(const GameAsyncResInfo* info, GameResDownloadState state, int32_t index, int32_t total,
              int32_t currentSize);

  engine::Ref<GameResDownloader> _downloader;
  std::vector<GameAsyncRes::InfoPtr> _allAsyncRes;
  DownloadStateCallback _onDownloadState;
  bool _isDetail = false;
  int32_t _totalSize = 0;
  int32_t _downloadedSize = 0;
  int32_t _curDownloadIndex = 0;
  int32_t _totalCount = 0;
  int32_t _curTaskId = 0;
  int32_t _lastDownloadIndex = -1;
  bool _isPaused = false;
  // Bundles of this run that were fetched but did not load.
  int32_t failed_loads_ = 0;
  // Changes with every start and clear, so that answers for an earlier run are passed over.
  uint32_t run_ = 0;
};

}  // namespace qv

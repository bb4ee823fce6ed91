// Fetches and loads the one on-demand bundle that holds a given asset, retrying a failed
// download, and reports the states to the caller's callback (once with a final state) and to a
// second, optional download event. Downloads go through the shared downloader "SingleAsync",
// so a fetch goes on there when its handle stops or goes. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "resources/downloads/game_async_res.h"
#include "resources/downloads/game_res_download_state.h"
#include "resources/downloads/game_res_downloader.h"
#include "services/queue/callback.h"

namespace qv {

class GameSingleAsyncRes : public engine::Behaviour {
 public:
  // (state, progress 0..1, size in bytes).
  using DownloadStateCallback = Callback<void(int32_t state, float progress, int32_t size)>;

  // The downloader every handle shares, whether a fetch displaces the one running there, and
  // how many times a failed download is tried again. Scripts may change them.
  static inline std::string SINGLE_ASYNC_DOWNLOADER = "SingleAsync";
  static inline bool TASK_IMMEDIATELY_START = true;
  static inline int32_t TASK_TRY_TIMES = 3;

  // Stops an earlier fetch, then fetches the bundle of `assetName` and loads it into its
  // group. False (after reporting FAILED) when the asset is not on demand. Callers pass
  // `tryTimes` 0; each failed download is tried again until TASK_TRY_TIMES retries are spent.
  bool Start(const std::string& assetName, DownloadStateCallback onDownloadState, int32_t tryTimes);
  // Detaches the running fetch (its download goes on), forgets the caller's callback and
  // reports STOP to the download event. Nothing when no caller's callback is held.
  void Stop();
  // Sets the download event; without `isDetail` it hears a DOWNLOADING run only once.
  void SetDownloadEvent(DownloadStateCallback dlEvent, bool isDetail);

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnTaskState(const GameAsyncRes::InfoPtr& info, const std::string& assetName,
                   const DownloadStateCallback& onDownloadState, int32_t tryTimes, int32_t state, float progress,
                   int32_t downloadSize);
  void Report(const GameAsyncResInfo* info, GameResDownloadState state, float progress, int32_t size);

  int32_t _downloadTaskId = 0;
  DownloadStateCallback _onDownloadState;
  engine::Ref<GameResDownloader> _downloader;
  DownloadStateCallback _downloadEvent;
  bool _isDetailEvent = false;
  int32_t _lastEventState = -1;
  bool _isWarm = false;
  // Changes whenever the fetch in hand is given up, so that late answers of an earlier one
  // (a bundle load that finishes after a Stop) report nothing.
  uint32_t attempt_ = 0;
};

}  // namespace qv

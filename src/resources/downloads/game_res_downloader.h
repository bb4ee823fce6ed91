// Named bundle downloaders: each holds a queue of download tasks and runs one at a time, trying
// the task's URLs in order with a stall time-out and telling the task's owner its state and
// progress. A finished download leaves the bundle in the engine's bundle cache; loading it is
// the caller's business (GameResLoader::LoadAssetBundle).
//
// A downloader is a component on its own scene object ("GameResDownloader_" + name), kept
// across scene loads; downloaders are registered by name per engine. Main thread only. The
// running task is a routine on the downloader's object. Task callbacks may call back into the
// downloader (start, cancel, unbind) from inside a report; the downloader copes with that.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "resources/downloads/game_res_download_state.h"
#include "resources/game_web_request.h"
#include "services/queue/callback.h"

namespace qv {

// One download: a plain record that its owner may read and change.
struct GameResDownloadTask {
  // (state, progress 0..1, downloaded size scaled from totalSize, number of listed tasks).
  using StateCallback = Callback<void(int32_t state, float progress, int32_t downloadSize, int32_t taskCount)>;

  int32_t taskId = 0;
  std::string bundleName;
  std::vector<std::string> urls;
  std::string hash;
  int32_t totalSize = 0;
  // Seconds without progress after which a URL is abandoned; 0 waits without end.
  int32_t timeOut = 10;
  GameResDownloadState state = GameResDownloadState::WAITING;
  StateCallback onDownloadState;
};

class GameResDownloader : public engine::Behaviour {
 public:
  using Task = GameResDownloadTask;
  using TaskPtr = std::shared_ptr<GameResDownloadTask>;

  // The downloader registered under `name`, else a new one on a new object
  // "GameResDownloader_" + name, registered under `name`.
  static GameResDownloader* GetOrCreateDownloader(const std::string& name);
  // Unregisters the downloader of `name` and destroys its object at the end of the frame
  // (which cancels all its tasks silently). Nothing when none is registered.
  static void Destroy(const std::string& name);

  // Adds a task and returns its id. Without `isImmediatelyStart` the task queues behind the
  // others (and starts at once when the queue is empty); with it, it runs at once and a running
  // task goes back to waiting, second in the queue, to start again from its first URL.
  int32_t Start(const std::string& bundleName, std::vector<std::string> urls, const std::string& hash,
                int32_t totalSize, Task::StateCallback onDownloadState, int32_t timeOut, bool isImmediatelyStart);
  // The listed task of that id loses its callback; its download goes on.
  void UnBindTask(int32_t taskId);
  // Cancels the first listed task with that id (or bundle name): a waiting one is dropped
  // without a report, the running one reports CANCEL and the next waiting task starts. False
  // when no listed task matches.
  bool CancelTask(int32_t taskId);
  bool CancelTask(const std::string& bundleName);
  // The listed task of that id, or null (finished tasks are no longer listed).
  TaskPtr GetTask(int32_t taskId) const;
  // Drops every task without any report and stops the running download.
  void CancelAll();

  // The name this downloader is registered under.
  const std::string& downloaderName() const { return name_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Download(TaskPtr task, uint32_t run);
  void RunTask(const TaskPtr& task);
  // Calls the task's callback, when it has one, with the number of listed tasks.
  void Notify(const Task& task, int32_t state, float progress, int32_t size);
  // Ends the running task: reports `state` to its callback, unlists it, starts the next one.
  void Finish(const TaskPtr& task);
  // Stops the routine of the running task (if any) and lets its request and settings go.
  void StopRunning();
  void ReleaseRequest();
  // Puts the cache compression back on when this downloader switched it off.
  void RestoreCompression();
  int32_t ListedCount() const { return static_cast<int32_t>(_taskList.size()); }

  std::vector<TaskPtr> _taskList;  // head first: waiting tasks and the running one
  int32_t _taskIdGenerator = 1;
  std::shared_ptr<GameWebRequest> _curWebRequest;
  TaskPtr _curTask;

  std::string name_;
  engine::Routine routine_;
  // Changes with every start and stop of a run, so that a routine can tell from inside a
  // callback that it is no longer the current run.
  uint32_t run_ = 0;
  bool compression_off_ = false;
};

}  // namespace qv

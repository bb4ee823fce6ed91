/*
 * Keeps a register of named downloader components, each working through its task list one task at
 * a time. Start lists a task and RunTask launches the Download routine, which polls a web request
 * frame by frame, goes on to the next URL after a failure and ends in Finish; that reports,
 * unlists the task and starts the next waiting one. Callbacks may re-enter at each report, so run_
 * changes whenever a run starts, stops or ends, and the routine leaves as soon as its own number
 * is out of date.
 */
#include "resources/downloads/game_res_downloader.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/assets/bundle_cache.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/core/gameobject.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {

// The downloaders of one engine by name.
struct DownloaderRegistry {
  explicit DownloaderRegistry(engine::Engine&) {}
  std::map<std::string, engine::Ref<GameResDownloader>, std::less<>> byName;
};

// Asked for on each call and not kept in a static, so that it follows whichever engine is current.
DownloaderRegistry& Registry() { return engine::Engine::Current().Module<DownloaderRegistry>(); }

// Media does not compress, and stored inflated it loads faster.
bool IsStoredUncompressed(const std::string& bundleName) { return bundleName.find("video") != std::string::npos; }

}  // namespace

GameResDownloader* GameResDownloader::GetOrCreateDownloader(const std::string& name) {
  DownloaderRegistry& registry = Registry();
  if (auto it = registry.byName.find(name); it != registry.byName.end()) {
    if (GameResDownloader* live = it->second.get()) return live;
    registry.byName.erase(it);  // its object was destroyed some other way
  }
  engine::GameObject* object = engine::Engine::Current().CreateGameObject("GameResDownloader_" + name);
  auto* downloader = object->AddComponent<GameResDownloader>();
  downloader->name_ = name;
  registry.byName.emplace(name, downloader);
  return downloader;
}

void GameResDownloader::Destroy(const std::string& name) {
  DownloaderRegistry& registry = Registry();
  auto it = registry.byName.find(name);
  if (it == registry.byName.end()) return;
  engine::Ref<GameResDownloader> downloader = std::move(it->second);
  // The entry goes before the object does, so a request for the same name later in the frame gets
  // a new downloader and not the dying one.
  registry.byName.erase(it);
  if (GameResDownloader* live = downloader.get()) engine::Destroy(live->gameObject());
}

void GameResDownloader::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void GameResDownloader::OnDestroy() {
  CancelAll();
  DownloaderRegistry& registry = Registry();
  // The name may already belong to a successor, whose entry must stay; hence the comparison with
  // this object.
  if (auto it = registry.byName.find(name_); it != registry.byName.end() && it->second.get() == this)
    registry.byName.erase(it);
}

int32_t GameResDownloader::Start(const std::string& bundleName, std::vector<std::string> urls, const std::string& hash,
                                 int32_t totalSize, Task::StateCallback onDownloadState, int32_t timeOut,
                                 bool isImmediatelyStart) {
  auto task = std::make_shared<Task>();
  task->taskId = _taskIdGenerator++;
  task->bundleName = bundleName;
  task->urls = std::move(urls);
  task->hash = hash;
  task->totalSize = totalSize;
  task->timeOut = timeOut;
  task->onDownloadState = std::move(onDownloadState);
  const int32_t id = task->taskId;

  // An empty list falls through to the immediate path, as there is nothing to wait behind.
  if (!isImmediatelyStart && !_taskList.empty()) {
    _taskList.push_back(std::move(task));
    return id;
  }
  // With A running and B waiting, a new C gives the order C, A, B, so A is the next to run once C
  // ends.
  _taskList.insert(_taskList.begin(), task);
  if (_curTask) {
    // Finish starts the head of the list only when it is WAITING, so the displaced task would
    // never run again without this.
    _curTask->state = GameResDownloadState::WAITING;
    _curTask.reset();
  }
  StopRunning();
  // The first steps run within this call, so the owner can receive reports before it has the
  // returned id.
  RunTask(task);
  return id;
}

void GameResDownloader::UnBindTask(int32_t taskId) {
  auto it = std::find_if(_taskList.begin(), _taskList.end(), [&](const TaskPtr& t) { return t->taskId == taskId; });
  if (it != _taskList.end()) (*it)->onDownloadState = nullptr;
}

GameResDownloader::TaskPtr GameResDownloader::GetTask(int32_t taskId) const {
  auto it = std::find_if(_taskList.begin(), _taskList.end(), [&](const TaskPtr& t) { return t->taskId == taskId; });
  return it != _taskList.end() ? *it : nullptr;
}

bool GameResDownloader::CancelTask(int32_t taskId) {
  TaskPtr task = GetTask(taskId);
  if (!task) return false;
  if (task == _curTask) {
    // The routine is stopped before the report, so that it cannot go on with a task that its owner
    // has been told is cancelled.
    StopRunning();
    task->state = GameResDownloadState::CANCEL;
    Finish(task);
  } else {
    std::erase(_taskList, task);
  }
  return true;
}

bool GameResDownloader::CancelTask(const std::string& bundleName) {
  auto it =
      std::find_if(_taskList.begin(), _taskList.end(), [&](const TaskPtr& t) { return t->bundleName == bundleName; });
  if (it == _taskList.end()) return false;
  return CancelTask((*it)->taskId);
}

void GameResDownloader::CancelAll() {
  // Unlisting alone would not silence a task, because others, such as its routine, may still hold
  // the record.
  for (const TaskPtr& task : _taskList) task->onDownloadState = nullptr;
  _taskList.clear();
  StopRunning();
  _curTask.reset();
}

void GameResDownloader::RunTask(const TaskPtr& task) {
  const uint32_t run = ++run_;
  engine::Routine routine = StartCoroutine(Download(task, run));
  // A run that ended (or was replaced) within its first steps has nothing left to stop.
  if (run_ == run && !routine.done()) routine_ = std::move(routine);
}

void GameResDownloader::StopRunning() {
  // Stops a routine that is now inside one of its callbacks: it finds the number changed when the
  // callback returns.
  ++run_;
  if (routine_.valid()) {
    StopCoroutine(routine_);
    routine_ = engine::Routine();
  }
  ReleaseRequest();
  RestoreCompression();
}

void GameResDownloader::ReleaseRequest() {
  if (!_curWebRequest) return;
  std::shared_ptr<GameWebRequest> request = std::move(_curWebRequest);
  GameWebRequest::DestroyAssetBundleWebRequest(request.get());
}

void GameResDownloader::RestoreCompression() {
  if (!compression_off_) return;
  // The compression setting belongs to the shared bundle cache, so the flag limits this to undoing
  // what this downloader switched off.
  compression_off_ = false;
  engine::BundleCache::Current().set_compressionEnabled(true);
}

engine::Routine GameResDownloader::Download(TaskPtr task, uint32_t run) {
  // Callbacks may destroy this downloader or replace this run; after each one, stop when so.
  const engine::Ref<GameResDownloader> self(this);
  auto superseded = [&] { return !self || run_ != run; };

  _curTask = task;
  const engine::Hash128 hash = engine::Hash128::Parse(task->hash);
  task->state = GameResDownloadState::DOWNLOADING;
  const bool uncompressed = IsStoredUncompressed(task->bundleName);
  engine::BundleCache::Current().set_compressionEnabled(!uncompressed);
  compression_off_ = uncompressed;

  bool succeeded = false;
  const std::string size = std::to_string(task->totalSize);
  // A task without URLs skips the loop and ends as FAILED.
  for (size_t i = 0; i < task->urls.size() && !succeeded; ++i) {
    const std::string url = task->urls[i];
    // Unscaled time, as the loader does: a paused game (time scale 0) still gives up on a dead download.
    double stallMark = engine::Time::unscaledTime();
    float progress = 0;
    QVDebug::Log("Download " + task->bundleName + " From " + url + " Size[" + size + "]");
    _curWebRequest = GameWebRequest::SendAssetBundleWebRequest(url, hash, true);
    const std::shared_ptr<engine::WebRequest> request = _curWebRequest->request;
    if (task->onDownloadState) {
      Notify(*task, 1, 0.f, 0);
      if (superseded()) co_return;
    }
    while (!request->isDone() && request->error().empty()) {
      const float p = request->downloadProgress();
      const double now = engine::Time::unscaledTime();
      if (task->timeOut != 0) {
        if (p != progress) {
          // Any change of progress restarts the clock, so a slow download is not cut off. With a
          // time-out of 10 and the last change at second 100, the URL is given up on the first
          // frame at or after second 110.
          stallMark = now;
        } else if (now - stallMark >= task->timeOut) {
          break;
        }
      }
      if (p != progress && task->onDownloadState) {
        // The size is an estimate from the fraction: 0.25 of a totalSize of 4000 is reported as
        // 1000.
        Notify(*task, 1, p, static_cast<int32_t>(p * static_cast<float>(task->totalSize)));
        if (superseded()) co_return;
      }
      progress = p;
      co_await engine::NextFrame{};
    }

    const std::string error = request->error();
    QVDebug::LogWarning("Download Result " + task->bundleName + " From " + url + " Error[" + error + "] " +
                        (request->isDone() ? "True" : "False"));
    // A stalled request has no error text and is recognised only by not being done.
    if (!error.empty() || !request->isDone()) {
      QVDebug::LogWarning("Failed To Download " + task->bundleName + " From " + url + " Error[" + error + "]");
    } else {
      QVDebug::Log("Download Success " + task->bundleName + " From " + url + " Size[" + size + "]");
      succeeded = true;
    }
    // The bundle stays in the bundle cache; the shared request goes with its last holder.
    ReleaseRequest();
  }

  // Everything that belongs to this run is put back before Finish, which may start the next task
  // with its own compression setting, run number and routine.
  RestoreCompression();
  task->state = succeeded ? GameResDownloadState::SUCCESS : GameResDownloadState::FAILED;
  ++run_;  // this run is over: nothing is left to stop
  // Dropped so that a callback that stops the downloader does not try to stop this routine while
  // it is still executing.
  routine_ = engine::Routine();
  Finish(task);
}

void GameResDownloader::Notify(const Task& task, int32_t state, float progress, int32_t size) {
  if (!task.onDownloadState) return;
  // A copy: the callback may unbind or cancel its own task, which drops the task's one.
  const Task::StateCallback callback = task.onDownloadState;
  callback(state, progress, size, ListedCount());
}

void GameResDownloader::Finish(const TaskPtr& task) {
  const engine::Ref<GameResDownloader> self(this);
  // Cleared before the report, because a Start made from the callback would otherwise set this
  // ended task back to WAITING and run it again.
  _curTask.reset();
  Notify(*task, static_cast<int32_t>(task->state), 1.f, task->totalSize);
  if (!self) return;
  // Searched for only now, as the callback may have put tasks in front of it or emptied the list.
  auto it = std::find(_taskList.begin(), _taskList.end(), task);
  if (it != _taskList.end()) _taskList.erase(it);
  // The callback may have started a task already. The state check matters when such a task ends at
  // once: its own Finish can then find the outer, ended task at the head and must not rerun it.
  if (!_curTask && !_taskList.empty() && _taskList.front()->state == GameResDownloadState::WAITING)
    RunTask(_taskList.front());
}

}  // namespace qv

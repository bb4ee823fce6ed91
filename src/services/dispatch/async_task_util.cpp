/*
 * Passes calls both ways between threads: any thread puts immediate or delayed calls into a locked
 * inbox, Update takes out the due ones in batches and runs them, and RunAsync hands work to the
 * pool under a shared slot count. Awake opens the inbox and OnDisable closes it, so queueing
 * throws outside that span. Delays are counted from a game time that Update stores every frame,
 * which queueing threads read without the lock.
 */
#include "services/dispatch/async_task_util.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <random>
#include <stdexcept>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/core/scene_singleton.h"
#include "engine/core/thread.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {

std::string NewGuidKey() {
  // One generator per thread, so callers that queue without a key need no lock here.
  thread_local std::mt19937_64 rng{std::random_device{}()};
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(rng()),
                static_cast<unsigned long long>(rng()));
  return text;
}

void RunLogged(const std::function<void()>& call, const char* what) {
  try {
    call();
  } catch (const std::exception& e) {
    QVDebug::LogError(std::string(what) + " failed: " + e.what());
  } catch (...) {
    QVDebug::LogError(std::string(what) + " failed");
  }
}

}  // namespace

AsyncTaskUtil* AsyncTaskUtil::Instance() { return engine::SceneSingleton<AsyncTaskUtil>::Live(); }

void AsyncTaskUtil::Initialize() {
  engine::Engine* e = engine::Engine::TryCurrent();
  if (e == nullptr || !e->isPlaying() || !e->IsMainThread())
    throw std::logic_error("AsyncTaskUtil must be initialised on the engine's main thread");
  if (Instance() == nullptr) e->CreateGameObject("AsyncTaskUtil")->AddComponent<AsyncTaskUtil>();
}

void AsyncTaskUtil::QueueOnMainThread(std::function<void()> action, float time, const std::string& key) {
  std::shared_ptr<Inbox> inbox = Inbox::Live();
  if (!inbox) throw std::logic_error("AsyncTaskUtil is not initialised; call Initialize on the main thread first");
  if (time == 0) {
    inbox->Locked([&](Pending& p) { p.actions.push_back(std::move(action)); });
    return;
  }
  // With a stored game time of 12.0 and a time of 3, the call is due at 15.0.
  DelayedQueueItem item{inbox->shared().load() + time, std::move(action)};
  std::string k = key.empty() ? NewGuidKey() : key;
  inbox->Locked([&](Pending& p) {
    for (auto& [existing, queued] : p.delays)
      if (existing == k) {
        // A reused key takes the new due time and action but keeps its old place in the running
        // order.
        queued = std::move(item);
        return;
      }
    p.delays.emplace_back(std::move(k), std::move(item));
  });
}

void AsyncTaskUtil::RunAsync(std::function<void()> a) {
  // Claim one of the slots atomically, so no more than MaxThreads items are ever in flight.
  for (;;) {
    int n = numThreads.load();
    if (n < MaxThreads && numThreads.compare_exchange_weak(n, n + 1)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  engine::ThreadPool::Queue([a = std::move(a)] {
    if (a) RunLogged(a, "an asynchronous work item");
    // RunLogged catches what the item throws, so the slot is given back after a failure too;
    // otherwise eight failing items would block RunAsync for good.
    numThreads.fetch_sub(1);
  });
}

void AsyncTaskUtil::Awake() {
  engine::SceneSingleton<AsyncTaskUtil>::Set(this);
  engine::DontDestroyOnLoad(gameObject());
  // Set before Open, so a thread that finds the inbox does not add its delay to the initial zero.
  inbox_->shared() = engine::Time::time();
  inbox_->Open();
}

void AsyncTaskUtil::OnDisable() {
  if (Instance() != this) return;
  engine::SceneSingleton<AsyncTaskUtil>::Release(this);
  inbox_->Close();
}

void AsyncTaskUtil::Update() {
  const double now = engine::Time::time();
  inbox_->shared() = now;
  // After a drain at 10.0 the next one waits for 15.0; while _lastUpdateTime is still 0 there is
  // no wait.
  if (_lastUpdateTime > 0 && now - _lastUpdateTime < _updateInterval) return;

  _updateActions.clear();
  // The batch is swapped out under the lock and run outside it, so a call may queue further
  // immediate calls without deadlock; those wait for the next drain.
  inbox_->Locked([&](Pending& p) { _updateActions.swap(p.actions); });
  // One failing call is logged; the rest of the batch still runs.
  for (auto& call : _updateActions) RunLogged(call, "a call queued to the main thread");
  _updateActions.clear();

  _updateDelays.clear();
  inbox_->Locked([&](Pending& p) {
    for (auto it = p.delays.begin(); it != p.delays.end();) {
      if (it->second.time <= now) {
        _updateDelays.push_back(std::move(it->second.action));
        it = p.delays.erase(it);
      } else {
        ++it;
      }
    }
  });
  for (auto& call : _updateDelays) RunLogged(call, "a delayed call queued to the main thread");
  _updateDelays.clear();
  _lastUpdateTime = now;
}

}  // namespace qv

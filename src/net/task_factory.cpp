/*
 * Carries actions from any thread to the main thread through a locked inbox that the live
 * component drains once per frame. Immediate actions wait in a list and delayed ones in a heap by
 * due time. Each drain takes them out under the lock and runs them outside it. RunAsync is
 * separate: it counts slots in numThreads and passes work to the engine's thread pool.
 */
#include "net/task_factory.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/scene_singleton.h"
#include "engine/core/thread.h"
#include "net/date_time_ex.h"
#include "net/logger.h"
#include "net/net_clock.h"

namespace qv::Assets::Network::Utility {

namespace {

// Heap order of the delayed actions: the earliest due time on top.
constexpr auto kDueLater = [](const auto& a, const auto& b) { return a.item.time > b.item.time; };

// A failing action must not take the rest of the frame's batch with it.
void RunGuarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    Logger::Default().LogError("TaskFactory action failed: {0}", LogArgs(e.what()));
  } catch (...) {
    Logger::Default().LogError("TaskFactory action failed", {});
  }
}

}  // namespace

TaskFactory* TaskFactory::Instance() { return engine::SceneSingleton<TaskFactory>::Live(); }

void TaskFactory::Initialize() {
  engine::Engine* e = engine::Engine::TryCurrent();
  if (e == nullptr || !e->isPlaying() || !e->IsMainThread())
    throw std::logic_error("TaskFactory must be initialised on the engine's main thread while the game plays");
  if (Instance() == nullptr) e->CreateGameObject("TaskFactory")->AddComponent<TaskFactory>();
}

TaskFactory* TaskFactory::CreateInstance() {
  Initialize();
  return Instance();
}

void TaskFactory::QueueOnMainThread(std::function<void()> action, int64_t time) {
  std::shared_ptr<Inbox> inbox = Inbox::Live();
  if (!inbox) return;
  if (time == 0) {
    inbox->Locked([&](Pending& p) { p.actions.push_back(std::move(action)); });
    return;
  }
  int64_t due = DateTimeEx::ToSecondsSinceEpoch(DateTimeEx::UtcNow()) + time;
  inbox->Locked([&](Pending& p) {
    // The order number is taken under the inbox lock, so it is unique and follows the order of
    // queueing.
    p.delays.push_back({{due, std::move(action)}, p.nextOrder++});
    std::push_heap(p.delays.begin(), p.delays.end(), kDueLater);
  });
}

void TaskFactory::RunAsync(std::function<void()> action) {
  // Claiming a slot is one atomic step, so no more than MaxThreads items ever run at once.
  for (;;) {
    // The exchange succeeds only if the count is still n, so two callers cannot take the same
    // slot. A failed attempt sleeps a millisecond and reads the count afresh. Slots are claimed
    // before the hand-off, so items still waiting in the pool count too.
    int n = numThreads.load();
    if (n < MaxThreads && numThreads.compare_exchange_weak(n, n + 1)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  engine::ThreadPool::Queue([action = std::move(action)] { RunAction(action); });
}

void TaskFactory::RunAction(const std::function<void()>& action) {
  try {
    if (action) action();
  } catch (...) {
    // Pool work reports nothing back; its errors are dropped by design.
  }
  // Reached after a throw as well, since the catch swallows everything. Each call must match one
  // slot claimed by RunAsync, or the count drifts.
  numThreads.fetch_sub(1);
}

void TaskFactory::Awake() {
  engine::SceneSingleton<TaskFactory>::Set(this);
  engine::DontDestroyOnLoad(gameObject());
  NetClock::Attach(gameObject()->engine());
  inbox_->Open();
}

void TaskFactory::Update() {
  NetClock::Publish();
  Drain();
}

void TaskFactory::OnDisable() {
  // Only the registered component may release the singleton and close its inbox; a second one
  // leaves both alone.
  if (Instance() != this) return;
  engine::SceneSingleton<TaskFactory>::Release(this);
  inbox_->Close();
}

void TaskFactory::OnDestroy() { NetClock::Detach(gameObject()->engine()); }

void TaskFactory::Drain() {
  _updateActions.clear();
  // Swapping keeps the lock short and lets an action queue another without meeting a held lock.
  // That new immediate action lands in the inbox's list and waits for the next drain.
  inbox_->Locked([&](Pending& p) { _updateActions.swap(p.actions); });
  for (const auto& action : _updateActions) RunGuarded(action);
  _updateActions.clear();

  _updateDelays.clear();
  const int64_t now = DateTimeEx::ToSecondsSinceEpoch(DateTimeEx::UtcNow());
  inbox_->Locked([&](Pending& p) {
    auto& heap = p.delays;
    // The front has the earliest due time, so the first item not yet due ends the loop. An item
    // due at 105 stays at 104 (-1) and is taken at 105 (0).
    while (!heap.empty() && now - heap.front().item.time >= 0) {
      std::pop_heap(heap.begin(), heap.end(), kDueLater);
      _updateDelays.push_back(std::move(heap.back()));
      heap.pop_back();
    }
  });
  // The heap gave the items up by due time, so they are sorted again by queueing order. Orders 3,
  // 7 and 5 run as 7, 5, 3, whatever their due times.
  std::sort(_updateDelays.begin(), _updateDelays.end(),
            [](const Delayed& a, const Delayed& b) { return a.order > b.order; });
  for (const auto& d : _updateDelays) RunGuarded(d.item.action);
  _updateDelays.clear();
}

}  // namespace qv::Assets::Network::Utility

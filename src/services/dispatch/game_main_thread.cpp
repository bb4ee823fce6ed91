#include "services/dispatch/game_main_thread.h"

#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/thread.h"
#include "services/logging/qv_debug.h"
#include "engine/core/scene_singleton.h"

namespace qv {

namespace {
// Guards the live queue that posting threads look up.
std::mutex g_live_mutex;
}  // namespace

GameMainThread* GameMainThread::INSTANCE() { return SceneSingleton<GameMainThread>::Get("GameMainThread"); }

void GameMainThread::Destroy() { SceneSingleton<GameMainThread>::DestroyInstance(); }

// The queue of the live instance, for threads that cannot touch scene objects.
std::shared_ptr<GameMainThread::Queue>& GameMainThread::LiveSlot() {
  static std::shared_ptr<Queue> slot;
  return slot;
}

std::shared_ptr<GameMainThread::Queue> GameMainThread::LiveQueue() {
  std::lock_guard lock(g_live_mutex);
  return LiveSlot();
}

void GameMainThread::SetLiveQueue(std::shared_ptr<Queue> queue, const Queue* onlyIfHeld) {
  std::lock_guard lock(g_live_mutex);
  auto& slot = LiveSlot();
  if (onlyIfHeld == nullptr || slot.get() == onlyIfHeld) slot = std::move(queue);
}

void GameMainThread::Post(std::function<void()> action) {
  if (!action) return;
  engine::Engine* e = engine::Engine::TryCurrent();
  if (e != nullptr && e->IsMainThread()) {
    // While the engine shuts down no new scene objects are made.
    GameMainThread* target = e->isPlaying() ? INSTANCE() : SceneSingleton<GameMainThread>::Live();
    if (target != nullptr) target->Post([action = std::move(action)](const std::any&) { action(); }, {});
    return;
  }
  std::shared_ptr<Queue> queue = LiveQueue();
  if (!queue) {
    QVDebug::LogWarning("GameMainThread does not exist yet; a call posted from another thread was dropped");
    return;
  }
  std::lock_guard lock(queue->mutex);
  queue->calls.push_back(std::move(action));
}

void GameMainThread::Post(std::function<void(const std::any&)> callback, std::any state) {
  if (!callback) return;
  int main = queue_->mainThreadId.load(std::memory_order_acquire);
  if (main != 0 && engine::CurrentThreadId() == main) {
    callback(state);
    return;
  }
  std::lock_guard lock(queue_->mutex);
  queue_->calls.push_back([callback = std::move(callback), state = std::move(state)] { callback(state); });
}

void GameMainThread::Awake() {
  SceneSingleton<GameMainThread>::Set(this);
  engine::DontDestroyOnLoad(gameObject());
  SetLiveQueue(queue_, nullptr);
}

void GameMainThread::Update() {
  if (queue_->mainThreadId.load(std::memory_order_relaxed) == 0)
    queue_->mainThreadId.store(engine::CurrentThreadId(), std::memory_order_release);
  // One call at a time, so calls posted while draining run in this same drain.
  for (;;) {
    std::function<void()> call;
    {
      std::lock_guard lock(queue_->mutex);
      if (queue_->calls.empty()) return;
      call = std::move(queue_->calls.front());
      queue_->calls.pop_front();
    }
    try {
      call();
    } catch (const std::exception& e) {
      QVDebug::LogError(std::string("a call posted to the main thread failed: ") + e.what());
    } catch (...) {
      QVDebug::LogError("a call posted to the main thread failed");
    }
  }
}

void GameMainThread::OnDestroy() {
  SceneSingleton<GameMainThread>::Release(this);
  SetLiveQueue(nullptr, queue_.get());
}

}  // namespace qv

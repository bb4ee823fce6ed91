/*
 * Runs posted calls on the main thread, either at once or from a locked queue that Update empties
 * each frame. The static Post chooses the route: on the main thread it goes through the instance,
 * elsewhere it pushes straight into the live inbox without touching the component. Awake opens
 * that inbox and OnDestroy closes it.
 */
#include "services/dispatch/game_main_thread.h"

#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_singleton.h"
#include "engine/core/thread.h"
#include "services/logging/qv_debug.h"

namespace qv {

GameMainThread* GameMainThread::INSTANCE() { return engine::SceneSingleton<GameMainThread>::Get("GameMainThread"); }

void GameMainThread::Destroy() { engine::SceneSingleton<GameMainThread>::DestroyInstance(); }

void GameMainThread::Post(std::function<void()> action) {
  // Empty calls are refused here and in the other Post because Update takes an empty function to
  // mean that the queue is drained.
  if (!action) return;
  engine::Engine* e = engine::Engine::TryCurrent();
  if (e != nullptr && e->IsMainThread()) {
    // While the engine shuts down no new scene objects are made.
    GameMainThread* target = e->isPlaying() ? INSTANCE() : engine::SceneSingleton<GameMainThread>::Live();
    if (target != nullptr) target->Post([action = std::move(action)](const std::any&) { action(); }, {});
    return;
  }
  // The shared pointer keeps the inbox valid even if its owner is destroyed before the push below.
  std::shared_ptr<Inbox> inbox = Inbox::Live();
  if (!inbox) {
    QVDebug::LogWarning("GameMainThread does not exist yet; a call posted from another thread was dropped");
    return;
  }
  inbox->Locked([&](auto& calls) { calls.push_back(std::move(action)); });
}

void GameMainThread::Post(std::function<void(const std::any&)> callback, std::any state) {
  if (!callback) return;
  // Until the first Update the id is 0, so even a post from the main thread is queued.
  int main = inbox_->shared().load(std::memory_order_acquire);
  if (main != 0 && engine::CurrentThreadId() == main) {
    callback(state);
    return;
  }
  inbox_->Locked([&](auto& calls) {
    calls.push_back([callback = std::move(callback), state = std::move(state)] { callback(state); });
  });
}

void GameMainThread::Awake() {
  engine::SceneSingleton<GameMainThread>::Set(this);
  engine::DontDestroyOnLoad(gameObject());
  inbox_->Open();
}

void GameMainThread::Update() {
  std::atomic<int>& mainThread = inbox_->shared();
  if (mainThread.load(std::memory_order_relaxed) == 0)
    mainThread.store(engine::CurrentThreadId(), std::memory_order_release);
  // One call at a time, so calls posted while draining run in this same drain.
  for (;;) {
    // The call is moved out under the lock but runs after its release, so it may post to this
    // inbox without deadlocking.
    std::function<void()> call = inbox_->Locked([](auto& calls) {
      std::function<void()> next;
      if (!calls.empty()) {
        next = std::move(calls.front());
        calls.pop_front();
      }
      return next;
    });
    if (!call) return;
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
  engine::SceneSingleton<GameMainThread>::Release(this);
  inbox_->Close();
}

}  // namespace qv

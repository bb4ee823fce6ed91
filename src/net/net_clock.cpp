/*
 * Chooses between three time sources for each reading. With no engine attached the system clocks
 * answer; on the attached engine's main thread the engine is asked directly; elsewhere the last
 * published values are returned. g_mainThread is both the attached flag and the guard of g_engine,
 * so it is tested before that pointer is used.
 */
#include "net/net_clock.h"

#include <atomic>
#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/thread.h"

namespace qv::Assets::Network::Utility {

namespace {

std::atomic<int> g_mainThread{0};    // main thread of the attached engine; 0 when none
engine::Engine* g_engine = nullptr;  // read and written on that main thread only
std::atomic<int64_t> g_utcMs{0};
std::atomic<int32_t> g_tickCount{0};

// The attached engine when the caller is its main thread and it is still the current engine.
engine::Engine* AttachedHere() {
  // The thread test must precede the read of g_engine, which is not atomic.
  if (g_mainThread.load(std::memory_order_acquire) != engine::CurrentThreadId()) return nullptr;
  return engine::Engine::TryCurrent() == g_engine ? g_engine : nullptr;
}

}  // namespace

int64_t NetClock::UtcMilliseconds() {
  if (g_mainThread.load(std::memory_order_acquire) == 0)
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  if (engine::Engine* e = AttachedHere()) return e->UtcNowMilliseconds();
  // Also reached on the main thread when the attached engine is no longer the current one.
  return g_utcMs.load(std::memory_order_acquire);
}

int32_t NetClock::TickCount() {
  if (g_mainThread.load(std::memory_order_acquire) == 0) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    // Keeps the low 32 bits: 3,000,000,000 ms reads as -1,294,967,296.
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
  }
  if (engine::Engine* e = AttachedHere()) return e->TickCount();
  return g_tickCount.load(std::memory_order_acquire);
}

void NetClock::Attach(engine::Engine& e) {
  if (e.manualClock() == nullptr) return;
  g_engine = &e;
  g_utcMs.store(e.UtcNowMilliseconds(), std::memory_order_release);
  g_tickCount.store(e.TickCount(), std::memory_order_release);
  // Stored last, with release: a thread that sees the id here also sees the engine and both
  // readings stored above.
  g_mainThread.store(engine::CurrentThreadId(), std::memory_order_release);
}

void NetClock::Detach(engine::Engine& e) {
  if (g_engine != &e || g_mainThread.load(std::memory_order_acquire) != engine::CurrentThreadId()) return;
  // From here on other threads read the system clocks again.
  g_mainThread.store(0, std::memory_order_release);
  g_engine = nullptr;
}

void NetClock::Publish() {
  if (engine::Engine* e = AttachedHere()) {
    g_utcMs.store(e->UtcNowMilliseconds(), std::memory_order_release);
    g_tickCount.store(e->TickCount(), std::memory_order_release);
  }
}

}  // namespace qv::Assets::Network::Utility

/*
 * Turns engine log lines into queued entries and listener calls. Awake registers the object as the
 * shared instance and subscribes Capture, which drops lines until capture is opened. Capture runs
 * on the logging thread: it queues the entry under mutex_, then posts the listener calls to the
 * main thread. Clear, Quit and the listener setters act only on a live instance, so they never
 * create one.
 */
#include "services/log_capture/game_logger.h"

#include <fmt/format.h>
#include <chrono>
#include <ctime>

#include "engine/core/engine.h"
#include "engine/core/scene_singleton.h"
#include "services/dispatch/game_main_thread.h"

namespace qv {

namespace {
std::string LocalTimeNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  // localtime_r fills this caller's struct; the shared buffer of std::localtime could be
  // overwritten by another logging thread.
  localtime_r(&t, &local);
  // The remainder keeps only the part below one second: 1234567 ms gives 567.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return fmt::format("{:02}:{:02}:{:02}.{:03}", local.tm_hour, local.tm_min, local.tm_sec, ms);
}
}  // namespace

GameLogger* GameLogger::INSTANCE() { return engine::SceneSingleton<GameLogger>::Get("GameLogger"); }

void GameLogger::Destroy() { engine::SceneSingleton<GameLogger>::DestroyInstance(); }

void GameLogger::Clear() {
  if (GameLogger* g = engine::SceneSingleton<GameLogger>::Live()) {
    std::lock_guard lock(g->mutex_);
    g->queue_.clear();
  }
}

void GameLogger::Quit() {
  if (GameLogger* g = engine::SceneSingleton<GameLogger>::Live()) g->set_isOpen(false);
}

void GameLogger::SetLogMessageListener(LogMessageListener listener) {
  if (GameLogger* g = engine::SceneSingleton<GameLogger>::Live()) {
    std::lock_guard lock(g->mutex_);
    g->onLogMessageReceived_ = std::move(listener);
  }
}

void GameLogger::SetLogListener(LogListener listener) {
  if (GameLogger* g = engine::SceneSingleton<GameLogger>::Live()) {
    std::lock_guard lock(g->mutex_);
    g->onLogReceived_ = std::move(listener);
  }
}

// Sizes are compared as signed ints, so a negative capacity empties the queue. With five entries,
// a capacity of 3 drops the two oldest.
void GameLogger::set_Capacity(int capacity) {
  capacity_ = capacity;
  std::lock_guard lock(mutex_);
  while (!queue_.empty() && static_cast<int>(queue_.size()) > capacity) queue_.pop_front();
}

std::string GameLogger::conditionFilter() const {
  std::lock_guard lock(mutex_);
  return conditionFilter_;
}

void GameLogger::set_conditionFilter(std::string filter) {
  std::lock_guard lock(mutex_);
  conditionFilter_ = std::move(filter);
}

engine::LogType GameLogger::levelFilter() const {
  std::lock_guard lock(mutex_);
  return levelFilter_;
}

void GameLogger::set_levelFilter(engine::LogType level) {
  std::lock_guard lock(mutex_);
  levelFilter_ = level;
}

// Compares the types by their numeric value, and the text as a case-sensitive substring.
bool GameLogger::Passes(const Log& entry, engine::LogType level, const std::string& filter) {
  return static_cast<int>(entry.Type) <= static_cast<int>(level) &&
         (filter.empty() || entry.Condition.find(filter) != std::string::npos);
}

// The stored filters also decide which later entries Capture forwards to the listeners.
std::vector<GameLogger::Log> GameLogger::GetLog(engine::LogType level, const std::string& filter) {
  std::lock_guard lock(mutex_);
  levelFilter_ = level;
  conditionFilter_ = filter;
  std::vector<Log> out;
  for (const auto& entry : queue_)
    if (Passes(entry, level, filter)) out.push_back(entry);
  return out;
}

void GameLogger::ShowLog(bool show) {
  engine::GameObject* page = logPage.get();
  // Without a page, capture keeps its current state too.
  if (page == nullptr) return;
  page->SetActive(show);
  set_isOpen(show);
}

void GameLogger::Capture(std::string_view condition, std::string_view stackTrace, engine::LogType type) {
  if (!isOpen_) return;
  Log entry{std::string(condition), std::string(stackTrace), type, LocalTimeNow()};
  bool notify;
  {
    std::lock_guard lock(mutex_);
    if (static_cast<int>(queue_.size()) >= capacity_.load() && !queue_.empty()) queue_.pop_front();
    // Copied, not moved, because the posted task below still needs the entry.
    queue_.push_back(entry);
    // The filters are judged at capture time; changing them later does not recall a posted entry.
    notify = (onLogMessageReceived_ || onLogReceived_) && Passes(entry, levelFilter_, conditionFilter_);
  }
  if (!notify) return;
  engine::Ref<GameLogger> self(this);
  GameMainThread::Post([self, entry = std::move(entry)] {
    GameLogger* g = self.get();
    if (g == nullptr) return;
    LogMessageListener flat;
    LogListener full;
    {
      // Reads the listeners at delivery, so one replaced or removed meanwhile is not called. They
      // run on copies after the lock is released: mutex_ is not recursive, and a listener calling
      // GetLog under it would deadlock.
      std::lock_guard lock(g->mutex_);
      flat = g->onLogMessageReceived_;
      full = g->onLogReceived_;
    }
    if (flat) flat(static_cast<int>(entry.Type), entry.Condition, entry.StackTrace, entry.Time);
    if (full) full(entry);
  });
}

void GameLogger::Awake() {
  engine::SceneSingleton<GameLogger>::Set(this);
  engine::DontDestroyOnLoad(gameObject());
  subscription_ = engine::LogStream::Subscribe(
      [this](std::string_view c, std::string_view s, engine::LogType t) { Capture(c, s, t); });
}

void GameLogger::OnDestroy() {
  // The subscribed lambda holds a raw this, so it must not stay subscribed beyond this object's
  // life.
  engine::LogStream::Unsubscribe(subscription_);
  engine::SceneSingleton<GameLogger>::Release(this);
  std::lock_guard lock(mutex_);
  onLogMessageReceived_ = nullptr;
  onLogReceived_ = nullptr;
}

}  // namespace qv

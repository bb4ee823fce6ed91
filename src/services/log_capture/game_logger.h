// Captures every line of the engine's log stream, from any thread, into a bounded queue, and
// forwards new entries that pass the filters to listeners on the main thread. The in-game log
// console reads and clears it.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "services/queue/callback.h"

namespace qv {

class GameLogger : public engine::Behaviour {
 public:
  // One captured entry.
  struct Log {
    std::string Condition;
    std::string StackTrace;
    engine::LogType Type = engine::LogType::Log;
    std::string Time;  // local wall clock at capture, "HH:mm:ss.fff"
  };
  using LogMessageListener =
      Callback<void(int type, const std::string& condition, const std::string& stackTrace, const std::string& time)>;
  using LogListener = Callback<void(const Log&)>;

  // The log console page that ShowLog shows or hides (set in the editor).
  engine::Ref<engine::GameObject> logPage;

  // The live instance, else one found, else a new object "GameLogger". Main thread only.
  static GameLogger* INSTANCE();
  static void Destroy();
  // Removes every held entry, when an instance exists.
  static void Clear();
  // Stops capturing, when an instance exists.
  static void Quit();
  // Set (or, with an empty function, remove) the listeners of an existing instance.
  static void SetLogMessageListener(LogMessageListener listener);
  static void SetLogListener(LogListener listener);

  bool isOpen() const { return isOpen_.load(); }
  void set_isOpen(bool open) { isOpen_ = open; }
  int Capacity() const { return capacity_.load(); }
  // Lowering the capacity drops the oldest entries down to the new count.
  void set_Capacity(int capacity);
  std::string conditionFilter() const;
  void set_conditionFilter(std::string filter);
  engine::LogType levelFilter() const;
  void set_levelFilter(engine::LogType level);

  // Stores the filters, then returns the held entries (oldest first) of at most `level` whose
  // Condition contains `filter` (when not empty).
  std::vector<Log> GetLog(engine::LogType level, const std::string& filter = "");
  // Shows or hides the log page and opens or closes capture; nothing without a page.
  void ShowLog(bool show);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Capture(std::string_view condition, std::string_view stackTrace, engine::LogType type);
  static bool Passes(const Log& entry, engine::LogType level, const std::string& filter);

  std::atomic<bool> isOpen_{false};
  std::atomic<int> capacity_{1000};
  int subscription_ = 0;

  mutable std::mutex mutex_;  // guards everything below; held only briefly, never while calling out
  std::deque<Log> queue_;
  std::string conditionFilter_;
  engine::LogType levelFilter_ = engine::LogType::Exception;
  LogMessageListener onLogMessageReceived_;
  LogListener onLogReceived_;
};

}  // namespace qv

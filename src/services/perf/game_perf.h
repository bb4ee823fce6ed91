// Nested wall-clock timing probes. Begin(key) opens a probe inside the innermost open one and
// End() closes the innermost; a probe's statistics live under its real key (the parent's real
// key, "_", its own key). Each close adds its cost in milliseconds, rounded to one decimal with
// halves to even, can write a report line tagged "PERF" and notifies the listener. The boot
// driver, pools, template loader, UI framework and list views time their work with it; scripts
// read the statistics. Statistics grow until cleared. Main thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "services/queue/callback.h"

namespace qv {

class GamePerf : public engine::Behaviour {
 public:
  // One open probe.
  struct GamePerfingData {
    std::string key;
    std::string parentKey;  // the parent's real key, or empty at the top
    double beginTime = 0;   // ms of real time since start-up
    std::string realKey;
  };
  // Running statistics of one real key.
  struct GamePerfStat {
    std::string key;  // the probe's own key
    std::string parentKey;
    int totalTimes = 0;
    double totalCostTime = 0;            // ms
    double lastCostTime = 0;             // ms
    std::vector<double> recordList;      // every cost, in order
    std::vector<std::string> childList;  // real keys of probes first seen inside this one
    int statLevel = 0;                   // nesting depth, 0 at the top
    std::string realKey;
  };

  // End() writes a report line for each closed probe.
  static inline bool SHOW_LOG = false;
  // Master switch: while off no probe opens (open ones still close).
  static inline bool PERF_OPEN = true;

  // The live instance, else one found in the loaded scenes, else a new object "GamePerf".
  static GamePerf* INSTANCE();

  // Both report whether a probe opened (not while the master switch is off, nor for an empty
  // key), so that a caller closes only what it opened.
  static bool Begin(std::string_view key);
  // Opens a probe; with `obj`, only when it carries an open GamePerfSwitcher (whose single
  // mode appends "_" and the object's name to the key). With ignoreParent the probe opens at
  // the top level even inside another.
  static bool Begin(std::string_view key, engine::GameObject* obj, bool ignoreParent = false);
  // Closes the innermost open probe; nothing when none is open.
  static void End();
  static void End(bool showLog);
  // Removes the statistics of one real key, or all of them for the empty key.
  static void Clear(std::string_view key = "");
  // Copies of every statistic, or of those whose own key contains `keyFilter`.
  static std::vector<GamePerfStat> GetPerfList(std::string_view keyFilter = "");
  // Sets the callback run after every recorded close.
  static void SetPerfListener(Action callback);
  void SetPerfStatListener(Action callback) { onStatRefresh_ = std::move(callback); }

  // Real key of a probe `key` opened under the probe of real key `parentKey`.
  static std::string RealKeyOf(std::string_view parentKey, std::string_view key);

  void Awake() override;
  void OnDestroy() override;

 private:
  bool Open(std::string key, bool ignoreParent);
  void Close(bool showLog);

  std::map<std::string, GamePerfStat, std::less<>> allPerfStatList_;
  std::vector<GamePerfingData> perfingList_;  // innermost on top
  Action onStatRefresh_;
};

// A timing probe that lasts one scope: Begin on construction, End on every way out of the
// scope, errors included, so that a failure in the timed work never leaves a probe open (an open
// probe would become the parent of every later one). It closes only a probe it opened: one that
// never opened (switched off, or an object without an open switcher) must not close the probe
// around it. Close() ends it early.
class GamePerfScope {
 public:
  explicit GamePerfScope(std::string_view key) : open_(GamePerf::Begin(key)) {}
  // A probe for one scene object (see Begin); none without an object.
  GamePerfScope(std::string_view key, engine::GameObject* obj) : open_(obj != nullptr && GamePerf::Begin(key, obj)) {}
  ~GamePerfScope() { Close(); }
  void Close() {
    if (open_) GamePerf::End();
    open_ = false;
  }
  GamePerfScope(const GamePerfScope&) = delete;
  GamePerfScope& operator=(const GamePerfScope&) = delete;

 private:
  bool open_;
};

}  // namespace qv

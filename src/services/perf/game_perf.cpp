#include "services/perf/game_perf.h"

#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/core/log.h"
#include "engine/core/scene_singleton.h"
#include "services/logging/qv_debug.h"
#include "services/perf/game_perf_switcher.h"

namespace qv {

namespace {

// Milliseconds of real time since start-up, kept in double precision: a single-precision value
// loses whole milliseconds after a few hours of play.
double NowMilliseconds() { return engine::Time::realtimeSinceStartup() * 1000.0; }

// One decimal place, halves to the even digit (the default rounding mode of nearbyint).
double RoundToTenth(double ms) { return std::nearbyint(ms * 10.0) / 10.0; }

// The default text of a number in report lines: up to 15 significant digits, no trailing zeros.
std::string NumberText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

}  // namespace

GamePerf* GamePerf::INSTANCE() { return engine::SceneSingleton<GamePerf>::Get("GamePerf"); }

void GamePerf::Awake() {
  engine::SceneSingleton<GamePerf>::Set(this);
  engine::DontDestroyOnLoad(gameObject());
}

void GamePerf::OnDestroy() {
  engine::SceneSingleton<GamePerf>::Release(this);
  onStatRefresh_ = nullptr;
}

std::string GamePerf::RealKeyOf(std::string_view parentKey, std::string_view key) {
  std::string real;
  if (!parentKey.empty()) {
    real.reserve(parentKey.size() + 1 + key.size());
    real.append(parentKey).append("_");
  }
  real.append(key);
  return real;
}

bool GamePerf::Begin(std::string_view key) { return Begin(key, nullptr, false); }

bool GamePerf::Begin(std::string_view key, engine::GameObject* obj, bool ignoreParent) {
  // The checks come before the key is built: probes of objects without a switcher sit on
  // per-frame paths and must cost next to nothing.
  const GamePerfSwitcher* switcher = nullptr;
  if (obj != nullptr) {
    switcher = obj->GetComponent<GamePerfSwitcher>();
    if (switcher == nullptr || !switcher->isOpen) return false;
  }
  if (!PERF_OPEN) return false;
  std::string probeKey(key);
  if (switcher != nullptr && switcher->isSingle) probeKey.append("_").append(obj->name());
  return INSTANCE()->Open(std::move(probeKey), ignoreParent);
}

void GamePerf::End() { End(SHOW_LOG); }

void GamePerf::End(bool showLog) {
  // Without a live instance no probe is open; closing must not create one.
  if (GamePerf* live = engine::SceneSingleton<GamePerf>::Live()) live->Close(showLog);
}

bool GamePerf::Open(std::string key, bool ignoreParent) {
  if (key.empty()) {
    QVDebug::LogError("[GamePerf] Perf Lose Key");
    return false;
  }
  GamePerfingData probe;
  if (!perfingList_.empty() && !ignoreParent) probe.parentKey = perfingList_.back().realKey;
  probe.realKey = RealKeyOf(probe.parentKey, key);
  probe.key = std::move(key);
  if (allPerfStatList_.find(probe.realKey) == allPerfStatList_.end()) {
    GamePerfStat stat;
    stat.key = probe.key;
    stat.parentKey = probe.parentKey;
    stat.realKey = probe.realKey;
    if (auto parent = allPerfStatList_.find(probe.parentKey); parent != allPerfStatList_.end()) {
      parent->second.childList.push_back(probe.realKey);
      stat.statLevel = parent->second.statLevel + 1;
    }
    allPerfStatList_.emplace(probe.realKey, std::move(stat));
  }
  perfingList_.push_back(std::move(probe));
  // Last, so that the bookkeeping above is not part of the cost.
  perfingList_.back().beginTime = NowMilliseconds();
  return true;
}

void GamePerf::Close(bool showLog) {
  if (perfingList_.empty()) return;
  const double endTime = NowMilliseconds();
  GamePerfingData probe = std::move(perfingList_.back());
  perfingList_.pop_back();
  auto it = allPerfStatList_.find(probe.realKey);
  if (it == allPerfStatList_.end()) return;  // cleared while it was open
  GamePerfStat& stat = it->second;
  const double cost = RoundToTenth(endTime - probe.beginTime);
  stat.lastCostTime = cost;
  stat.recordList.push_back(cost);
  stat.totalTimes += 1;
  stat.totalCostTime += cost;
  if (showLog) {
    QVDebug::LogWarning(
        engine::FormatIndexed(
            "Key[{0}] RealKey[{1}] CostTime[{2}] TotalCostTime[{3}] TotalTimes[{4}] AverageTime[{5}] BeginTime[{6}] "
            "EndTime[{7}]",
            {stat.key, stat.realKey, NumberText(cost), NumberText(stat.totalCostTime), std::to_string(stat.totalTimes),
             NumberText(RoundToTenth(stat.totalCostTime / stat.totalTimes)), NumberText(probe.beginTime),
             NumberText(endTime)}),
        "PERF");
  }
  // A copy: the listener may replace itself or destroy this service while it runs.
  if (onStatRefresh_) {
    Action listener = onStatRefresh_;
    listener();
  }
}

void GamePerf::Clear(std::string_view key) {
  GamePerf* self = INSTANCE();
  if (key.empty()) {
    self->allPerfStatList_.clear();
  } else if (auto it = self->allPerfStatList_.find(key); it != self->allPerfStatList_.end()) {
    self->allPerfStatList_.erase(it);
  }
}

std::vector<GamePerf::GamePerfStat> GamePerf::GetPerfList(std::string_view keyFilter) {
  std::vector<GamePerfStat> list;
  for (const auto& [realKey, stat] : INSTANCE()->allPerfStatList_)
    if (keyFilter.empty() || stat.key.find(keyFilter) != std::string::npos) list.push_back(stat);
  return list;
}

void GamePerf::SetPerfListener(Action callback) { INSTANCE()->SetPerfStatListener(std::move(callback)); }

}  // namespace qv

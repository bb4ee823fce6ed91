#include "net/game_net_checker.h"

#include <fmt/format.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_singleton.h"
#include "net/session_manager.h"
#include "services/logging/qv_debug.h"
#include "services/queue/game_queue_task.h"
#include "services/timer/u_timer.h"

namespace qv::Assets::Network {

namespace {

constexpr const char* kCheckTimerName = "FindBestRout";

// The check's timers are named tasks of a timer on the checker's object.
void StopTimerTask(engine::GameObject* host, const std::string& taskName) {
  if (auto* timer = host->GetComponent<UTimer>()) timer->StopTask(taskName);
}

void RunTimerTask(engine::GameObject* host, const std::string& taskName, float delay, const Action& onDue) {
  host->GetOrAddComponent<UTimer>()->RunTask(taskName, delay, 0, 0, onDue, nullptr, nullptr);
}

// Timer delays are fractional seconds: a whole-second delay would turn a time-out under a
// second into none at all.
float MsToSeconds(int64_t ms) { return static_cast<float>(ms) / 1000.0f; }

int32_t Score(const GameNetChecker::NetChecker& record) {
  if (record.LoseTimes > 0) return GameNetChecker::MAX_PING_TIME;
  if (record.PingTimeList.empty()) return record.ConnectTime;
  int64_t sum = 0;
  for (int32_t ms : record.PingTimeList) sum += ms;
  return static_cast<int32_t>(sum / static_cast<int64_t>(record.PingTimeList.size()));
}

// The records in route order, members in field order. A session has no JSON form: null.
std::string ToJson(const std::vector<GameNetChecker::NetCheckerPtr>& records) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const auto& record : records) {
    nlohmann::ordered_json item;
    item["Url"] = record->Url;
    item["Port"] = record->Port;
    item["Index"] = record->Index;
    item["ConnectTime"] = record->ConnectTime;
    item["PingTimeList"] = record->PingTimeList;
    item["PerPingTime"] = record->PerPingTime;
    item["LoseTimes"] = record->LoseTimes;
    item["Session"] = nullptr;
    item["IsCheckOver"] = record->IsCheckOver;
    item["IsCheckStop"] = record->IsCheckStop;
    array.push_back(std::move(item));
  }
  // Addresses come from the scripts: bytes that are not UTF-8 are replaced rather than thrown on.
  return array.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

GameNetChecker* GameNetChecker::INSTANCE() { return engine::SceneSingleton<GameNetChecker>::Get("GameNetChecker"); }

void GameNetChecker::Awake() {
  engine::SceneSingleton<GameNetChecker>::Set(this);
  engine::DontDestroyOnLoad(gameObject());
}

void GameNetChecker::OnDestroy() {
  StopRoutes();
  _bestRoutCallBack = nullptr;
  engine::SceneSingleton<GameNetChecker>::Release(this);
}

void GameNetChecker::FindBestRout(std::vector<std::string> urlList, std::vector<int32_t> portList,
                                  BestRoutCallBack bestRoutCallBack, int pingTimes, int connectOverTime,
                                  int pingOverTime) {
  Clear();
  _bestRoutCallBack = std::move(bestRoutCallBack);
  StopTimerTask(gameObject(), kCheckTimerName);
  // A negative count would never be reached and ping forever.
  pingTimes = std::max(pingTimes, 0);
  engine::Ref<GameNetChecker> self(this);
  gameObject()->GetOrAddComponent<GameQueueTask>()->ExecTask(
      [] { return 0.0f; },
      [self, urlList = std::move(urlList), portList = std::move(portList), pingTimes, connectOverTime, pingOverTime] {
        if (self) self->SetUp(urlList, portList, pingTimes, connectOverTime, pingOverTime);
        return 0.0f;
      },
      nullptr, nullptr, 0);
}

void GameNetChecker::SetUp(const std::vector<std::string>& urlList, const std::vector<int32_t>& portList, int pingTimes,
                           int connectOverTime, int pingOverTime) {
  engine::Ref<GameNetChecker> self(this);
  SessionManager* manager = SessionManager::Instance();
  for (size_t i = 0; i < urlList.size(); ++i) {
    if (i >= portList.size()) {
      QVDebug::LogError(fmt::format("FindBestRout: no port for route {0} ({1})", i, urlList[i]));
      return;
    }
    auto record = std::make_shared<NetChecker>();
    record->Url = urlList[i];
    record->Port = portList[i];
    record->Index = static_cast<int32_t>(i);
    _checkNetList.push_back(record);
    // A session of the check's own: the game's session to the same address is neither pinged
    // nor closed by it, and is never handed the check's.
    manager->ConnectPrivateAsync(
        record->Url, record->Port,
        [self, record, pingTimes, pingOverTime](std::shared_ptr<Session> session) {
          if (self) {
            self->OnRouteConnected(record, session, pingTimes, pingOverTime);
          } else {
            SessionManager::TryDisConnect(session);  // the checker is gone
          }
        },
        [self, record](int) {
          if (self) self->OnRouteFailed(record);
        },
        connectOverTime);
  }
  const int64_t limitMs =
      int64_t{connectOverTime} + static_cast<int64_t>(urlList.size()) * int64_t{pingOverTime} + 1000;
  RunTimerTask(gameObject(), kCheckTimerName, MsToSeconds(limitMs), [self] {
    if (self && self->_bestRoutCallBack) self->CheckOver(true);
  });
}

void GameNetChecker::OnRouteConnected(const NetCheckerPtr& record, const std::shared_ptr<Session>& session,
                                      int pingTimes, int pingOverTime) {
  if (record->IsCheckStop) {
    SessionManager::TryDisConnect(session);  // cleared while it was connecting
    return;
  }
  const std::shared_ptr<Interface::IConnection> connection = session->Connection();
  record->ConnectTime = connection ? static_cast<int32_t>(connection->ConnectTime()) : 0;
  record->Session = session;
  if (pingTimes == 0) {
    FinishRoute(*record);
    CheckOver(false);
    return;
  }
  engine::Ref<GameNetChecker> self(this);
  TrySendPing(record, pingTimes, pingOverTime, [self, record] {
    if (self) self->OnPingsDone(record);
  });
}

void GameNetChecker::OnRouteFailed(const NetCheckerPtr& record) {
  if (record->IsCheckStop) return;
  record->IsCheckOver = true;
  record->ConnectTime = MAX_PING_TIME;
  CheckOver(false);
}

void GameNetChecker::OnPingsDone(const NetCheckerPtr& record) {
  if (record->IsCheckStop) return;
  FinishRoute(*record);
  CheckOver(false);
}

void GameNetChecker::FinishRoute(NetChecker& record) {
  record.IsCheckOver = true;
  SessionManager::TryDisConnect(record.Session);
  record.Session.reset();
}

void GameNetChecker::TrySendPing(const NetCheckerPtr& record, int pingTimes, int pingOverTime,
                                 const Action& onPingCallBack) {
  const size_t wanted = static_cast<size_t>(std::max(pingTimes, 0));
  if (!record->IsCheckStop && !record->Session && record->PingTimeList.size() < wanted) {
    // Nothing to ping on: the pings left are lost.
    record->LoseTimes += static_cast<int32_t>(wanted - record->PingTimeList.size());
    record->PingTimeList.resize(wanted, 0);
  }
  const size_t done = record->PingTimeList.size();
  const bool allDone = done == wanted;
  if (allDone || record->IsCheckStop) {
    record->IsCheckOver = allDone;
    if (onPingCallBack) onPingCallBack();
    return;
  }
  const size_t pingIndex = done + 1;
  engine::Ref<GameNetChecker> self(this);
  // The first of answer, failure and expiry settles the ping; the later ones find it settled.
  auto settle = [self, record, pingIndex, pingTimes, pingOverTime, onPingCallBack](int32_t roundTripMs) {
    if (self) self->SettlePing(record, pingIndex, roundTripMs, pingTimes, pingOverTime, onPingCallBack);
  };
  constexpr int32_t kLost = -1;
  record->Session->SendPing(
      [settle](const std::shared_ptr<Interface::IResponse>& pong) {
        settle(static_cast<int32_t>(pong->ResponeTime()));
      },
      [settle](int) { settle(kLost); });
  const std::string taskName = fmt::format("Ping_{0}_{1}_{2}", record->Url, record->Port, pingIndex);
  StopTimerTask(gameObject(), taskName);
  // Not stopped by an answer: it fires later and finds the ping settled.
  RunTimerTask(gameObject(), taskName, MsToSeconds(pingOverTime), [settle] { settle(kLost); });
}

void GameNetChecker::SettlePing(const NetCheckerPtr& record, size_t pingIndex, int32_t roundTripMs, int pingTimes,
                                int pingOverTime, const Action& onPingCallBack) {
  if (record->PingTimeList.size() >= pingIndex) return;
  if (roundTripMs < 0) {
    record->PingTimeList.push_back(0);
    ++record->LoseTimes;
  } else {
    record->PingTimeList.push_back(roundTripMs);
  }
  TrySendPing(record, pingTimes, pingOverTime, onPingCallBack);
}

void GameNetChecker::CheckOver(bool forceOver) {
  if (_checkNetList.empty()) return;
  NetCheckerPtr best = _checkNetList.front();
  int32_t bestPingTime = MAX_PING_TIME;
  for (const auto& record : _checkNetList) {
    if (!record->IsCheckOver || record->IsCheckStop) {
      if (forceOver) continue;
      return;  // not finished yet
    }
    record->PerPingTime = Score(*record);
    if (record->PerPingTime < bestPingTime) {
      best = record;
      bestPingTime = record->PerPingTime;
    }
  }
  // Dropped before the call, so that a callback starting the next check keeps that one's.
  BestRoutCallBack callBack = std::move(_bestRoutCallBack);
  _bestRoutCallBack = nullptr;
  StopTimerTask(gameObject(), kCheckTimerName);
  if (callBack) callBack(best->Url, best->Index, bestPingTime, ToJson(_checkNetList));
}

void GameNetChecker::StopRoutes() {
  // Every session a record holds is the check's own: finished or still pinging, it closes now;
  // one still connecting closes once it has connected.
  for (const auto& record : _checkNetList) {
    record->IsCheckStop = true;
    SessionManager::TryDisConnect(record->Session);
    record->Session.reset();
  }
  _checkNetList.clear();
}

void GameNetChecker::Clear() {
  StopRoutes();
  _bestRoutCallBack = nullptr;
  if (auto* queue = gameObject()->GetComponent<GameQueueTask>()) queue->Clear();
}

}  // namespace qv::Assets::Network

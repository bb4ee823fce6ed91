// The best-route check: before logging in, the scripts ask which of several routes to the same
// game server (addresses and ports) answers best. The checker connects to every route at once,
// sends a number of pings one after another on each, scores the routes, reports the best one
// with a JSON record of all measurements, and closes the sessions it used. The sessions are its
// own (never the game's session to the same address), and it closes no other. Its work is
// paced by the task queue and the named timer tasks of its own scene object. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "net/session.h"
#include "services/queue/callback.h"

namespace qv::Assets::Network {

class GameNetChecker : public engine::Behaviour {
 public:
  // The score of an unusable route, and the best score a check starts from.
  static constexpr int32_t MAX_PING_TIME = 999999;

  // One route's measurements. Shared, because the route's connect and ping handlers keep the
  // record after a new check has forgotten it.
  struct NetChecker {
    std::string Url;  // the address as passed in (numeric or a host name)
    int32_t Port = 0;
    int32_t Index = 0;                  // position in the lists given to FindBestRout, from 0
    int32_t ConnectTime = 0;            // milliseconds; MAX_PING_TIME when the connect failed, 0 until connected
    std::vector<int32_t> PingTimeList;  // per finished ping: round trip in milliseconds, 0 when lost
    int32_t PerPingTime = 0;            // the score, once scored
    int32_t LoseTimes = 0;              // lost pings
    std::shared_ptr<Network::Session> Session;  // held while the pings run
    bool IsCheckOver = false;                   // connect failed or all pings done
    bool IsCheckStop = false;                   // abandoned: its check was cleared
  };
  using NetCheckerPtr = std::shared_ptr<NetChecker>;

  // The result of a check: best address, its index, its score in milliseconds (MAX_PING_TIME =
  // unusable) and the JSON array of all route records.
  struct BestRoutCallBackTag;
  using BestRoutCallBack =
      Callback<void(const std::string& bestRout, int bestRoutIndex, int bestPingTime, const std::string& jsonResult),
               BestRoutCallBackTag>;

  // The live checker; else one found in the scene; else a new kept object "GameNetChecker".
  static GameNetChecker* INSTANCE();

  // Starts a check of the routes (urlList[i], portList[i]) over sessions of its own, replacing
  // any check in progress (whose sessions close):
  // `pingTimes` pings per route, time-outs in milliseconds. The callback is called once, on the
  // main thread, when the check ends; a check that is replaced never calls back.
  void FindBestRout(std::vector<std::string> urlList, std::vector<int32_t> portList, BestRoutCallBack bestRoutCallBack,
                    int pingTimes, int connectOverTime, int pingOverTime);
  // Abandons the current check: its records stop, their sessions close (those still connecting
  // once connected), the pending set-up is dropped.
  void Clear();
  // Sends the record's next ping, or, once it has `pingTimes` results (or is stopped), calls
  // `onPingCallBack`. A ping counts as lost when it fails or gets no answer in `pingOverTime` ms.
  void TrySendPing(const NetCheckerPtr& record, int pingTimes, int pingOverTime, const Action& onPingCallBack);
  // Scores the routes and reports the best once all are over; `forceOver` skips the unfinished.
  void CheckOver(bool forceOver);

  // The records of the current (or last reported) check, in route order.
  const std::vector<NetCheckerPtr>& CheckNetList() const { return _checkNetList; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void SetUp(const std::vector<std::string>& urlList, const std::vector<int32_t>& portList, int pingTimes,
             int connectOverTime, int pingOverTime);
  void OnRouteConnected(const NetCheckerPtr& record, const std::shared_ptr<Network::Session>& session, int pingTimes,
                        int pingOverTime);
  void OnRouteFailed(const NetCheckerPtr& record);
  void OnPingsDone(const NetCheckerPtr& record);
  // Records a ping's outcome when it is the first for that ping, then goes on with the next.
  void SettlePing(const NetCheckerPtr& record, size_t pingIndex, int32_t roundTripMs, int pingTimes, int pingOverTime,
                  const Action& onPingCallBack);
  // Marks the record over and closes its session.
  static void FinishRoute(NetChecker& record);
  // Stops every record of the current check, closes their sessions and forgets them.
  void StopRoutes();

  std::vector<NetCheckerPtr> _checkNetList;
  BestRoutCallBack _bestRoutCallBack;
};

}  // namespace qv::Assets::Network

// GameSDK: single pings and the group-by-group best-route race, both through the Android
// utility class, whose answers AndroidCustomer matches by url.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/core/log.h"
#include "platform/detail/game_sdk_calls.h"
#include "platform/game_sdk.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {

// Start value of the race's minima, and so also a ceiling: a route wins only with a total below
// it. A ping of 9900 with a delay of 150 makes 10050 and is never chosen.
constexpr int32_t kNoTime = 9999;
// Added to a route's ping when the caller gave no delay list, which puts all routes on an equal
// footing.
constexpr int32_t kDefaultDelay = 150;
// Beyond the pings' own time-outs, how long a group may wait for the last answers.
constexpr double kBatchMarginSeconds = 1.0;

bool Reachable() { return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable; }

// A ping result record's url and time; none when it is no JSON object with a string "Url" and
// a decimal "PingTime" (a text, or an integer number).
std::optional<std::pair<std::string, int32_t>> ParsePingResult(const std::string& text) {
  // With exceptions turned off, bad text gives a discarded value, which is not an object and so
  // fails the next test.
  const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
  if (!record.is_object()) return std::nullopt;
  const auto url = record.find("Url");
  const auto time = record.find("PingTime");
  if (url == record.end() || !url->is_string() || time == record.end()) return std::nullopt;
  int32_t value = 0;
  if (time->is_string()) {
    const std::string& digits = time->get_ref<const std::string&>();
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Partly numeric texts such as "35ms" are refused here, since parsing stops before their end.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  } else if (time->is_number_integer()) {
    // The number is read at 64 bits so that the range can be tested before narrowing: 3000000000
    // is refused and not cut down to a wrong time.
    const int64_t wide = time->get<int64_t>();
    if (wide < INT32_MIN || wide > INT32_MAX) return std::nullopt;
    value = static_cast<int32_t>(wide);
  } else {
    return std::nullopt;
  }
  return std::make_pair(url->get<std::string>(), value);
}

}  // namespace

// One race: its groups, settings and what it found so far.
struct GameSDK::Race {
  // The position is the group number. An empty entry is a group no route belongs to, and RunRace
  // skips it.
  std::vector<std::optional<RoutGroupInfo>> groups;
  int32_t pingTimes = 0;
  int32_t pingOverTime = 0;  // milliseconds
  int32_t targetTime = -1;   // milliseconds; -1: none
  BestRoutCallBack findCallBack;

  // Routes are compared by this total of ping and delay, while minPingTime keeps the winner's bare
  // ping, which is what the caller is told.
  int32_t minTotalTime = kNoTime;
  int32_t minPingTime = kNoTime;
  std::string bestRout;
  // Position in the caller's original route list, not within the group; -1 while no route has won.
  int32_t bestRoutIndex = -1;
  // This and pingTimeList grow together, one entry per answered url, including those with time -1.
  std::vector<std::string> pingUrlList;
  std::vector<int32_t> pingTimeList;

  // How long one group's batch may take: every ping of every url its full time-out, plus a margin.
  double BatchTimeoutSeconds() const {
    // Whole seconds, at least one. With 2500 ms and 3 pings this gives 2 * 3 + 1 = 7 seconds; with
    // 500 ms and 1 ping it gives 1 * 1 + 1 = 2.
    const int32_t seconds = std::max(1, pingOverTime / 1000);
    return static_cast<double>(seconds) * std::max(1, pingTimes) + kBatchMarginSeconds;
  }
};

bool GameSDK::Ping(const std::string& address, int32_t pingTimes, int32_t overTime, IntIntCallBack pingCallBack) {
  if (!Reachable()) {
    if (pingCallBack) pingCallBack(-1, -1);
    return false;
  }
  // The callback's second value is 0 for an answer and -1 when no ping could be sent. The callback
  // is copied into the closure, so it is still usable below after the closure has been moved away.
  AndroidCustomer::PingComplete answer = [pingCallBack](const std::string&, int32_t pingTime) {
    if (pingCallBack) pingCallBack(pingTime, 0);
  };
  const bool sent = Attempt(
      "Ping", [&] { AndroidCustomer::INSTANCE().Ping(address, pingTimes, overTime / 1000, std::move(answer)); });
  if (!sent && pingCallBack) pingCallBack(-1, -1);
  // The result tells whether the network is reachable now, not whether the ping was sent; a failed
  // call shows in the callback's (-1, -1).
  return Reachable();
}

void GameSDK::OnAndroidPingCallBack(const std::string& pingResult) {
  const auto parsed = ParsePingResult(pingResult);
  if (!parsed) {
    QVDebug::LogWarning("GameSDK.OnAndroidPingCallBack: not a ping result record");
    return;
  }
  AndroidCustomer::INSTANCE().OnPingCallBack(parsed->first, parsed->second);
}

void GameSDK::FindBestRout(const std::vector<std::string>& routList,
                           const std::optional<std::vector<int32_t>>& delayList, const std::vector<int32_t>& groupList,
                           int32_t groupCount, int32_t pingTimes, int32_t pingOverTime, int32_t targetTime,
                           BestRoutCallBack findCallBack) {
  // All argument checks come before StopRace, so a rejected call leaves a running race untouched.
  // Routes beyond the end of groupList are allowed and ignored.
  if (routList.size() < groupList.size() || (delayList && delayList->size() < groupList.size()))
    throw std::invalid_argument("FindBestRout: routList and delayList must be as long as groupList");
  if (groupCount < 0 || std::any_of(groupList.begin(), groupList.end(), [](int32_t g) { return g < 0; }))
    throw std::invalid_argument("FindBestRout: groupCount and the group numbers must not be negative");

  auto race = std::make_shared<Race>();
  race->groups.resize(static_cast<size_t>(groupCount));
  for (size_t i = 0; i < groupList.size(); ++i) {
    // With groups {0, 2, 0} and a groupCount of 2, route 1 is left out, group 0 holds routes 0 and
    // 2, and group 1 stays empty.
    if (groupList[i] >= groupCount) continue;
    std::optional<RoutGroupInfo>& group = race->groups[static_cast<size_t>(groupList[i])];
    if (!group) group.emplace();
    group->routUrlList.push_back(routList[i]);
    group->delayList.push_back(delayList ? (*delayList)[i] : kDefaultDelay);
    group->indexList.push_back(static_cast<int32_t>(i));
  }
  race->pingTimes = pingTimes;
  race->pingOverTime = pingOverTime;
  race->targetTime = targetTime;
  race->findCallBack = std::move(findCallBack);

  StopRace();
  // Set before the coroutine starts, because RunRace clears it at its end. Set afterwards, a race
  // that ended at once would still look like a running one.
  _raceState = race;
  _race = StartCoroutine(RunRace(std::move(race)));
}

void GameSDK::StopRace() {
  // _raceState doubles as the sign that a race is running; without it there is no coroutine to
  // stop.
  if (!_raceState) return;
  StopCoroutine(_race);
  // Its batch goes with it, so that the next race can ping at once.
  AndroidCustomer::INSTANCE().DiscardPings();
  _raceState.reset();
}

engine::Routine GameSDK::RunRace(std::shared_ptr<Race> race) {
  _isBestRoutFound = false;
  const double started = engine::Time::realtimeSinceStartup();
  for (const std::optional<RoutGroupInfo>& group : race->groups) {
    if (!group) continue;
    _isRoutPingFinished = false;
    // The answer may arrive after this object is gone. The Ref then yields null and the answer is
    // dropped.
    engine::Ref<GameSDK> self(this);
    AndroidCustomer::PingsComplete answer = [self, race, indexes = group->indexList](
                                                bool ok, const std::vector<std::string>& urls,
                                                const std::vector<int32_t>& delays, const std::vector<int32_t>& times) {
      GameSDK* sdk = self.get();
      if (sdk == nullptr) return;
      // Set before looking at ok, so that a refused batch ends the wait below as well.
      sdk->_isRoutPingFinished = true;
      if (!ok) return;  // a refused batch carries no urls
      for (size_t j = 0; j < urls.size(); ++j) {
        const int32_t delay = delays.empty() ? kDefaultDelay : delays[j];
        const int32_t time = times[j];
        engine::Debug::LogWarning(engine::FormatIndexed(
            "Ping {0} {1} {2} {3}",
            {urls[j], std::to_string(race->pingOverTime), std::to_string(time), std::to_string(delay)}));
        // -1 marks a url without an answer. A ping of 40 with delay 150 totals 190 and loses to a
        // ping of 100 with delay 60, which totals 160. On a tie the earlier route stays.
        if (time != -1 && time + delay < race->minTotalTime) {
          race->minPingTime = time;
          race->minTotalTime = time + delay;
          race->bestRout = urls[j];
          race->bestRoutIndex = indexes[j];
          // Reaching the target does not end this loop; the rest of the group is still compared
          // and recorded.
          if (race->targetTime != -1 && race->minTotalTime <= race->targetTime) sdk->_isBestRoutFound = true;
        }
        race->pingUrlList.push_back(urls[j]);
        race->pingTimeList.push_back(time);
      }
    };
    const bool sent = Attempt("FindBestRout", [&] {
      AndroidCustomer::INSTANCE().Pings(group->routUrlList, group->delayList, race->pingTimes,
                                        race->pingOverTime / 1000, std::move(answer));
    });
    // A failed call brings no answer, so the wait is skipped and the race moves on to the next
    // group.
    if (!sent) _isRoutPingFinished = true;
    const double deadline = engine::Time::realtimeSinceStartup() + race->BatchTimeoutSeconds();
    // Passing the deadline does not leave the loop by itself. ExpirePings is called, and the loop
    // ends once the answer has set the flag.
    while (!_isRoutPingFinished) {
      engine::WaitForSeconds wait{0.1};
      co_await wait;
      // Answers that never came count as not answered.
      if (!_isRoutPingFinished && engine::Time::realtimeSinceStartup() >= deadline)
        AndroidCustomer::INSTANCE().ExpirePings();
    }
    // Later groups are pinged only while the target is unmet; without a target, all of them are.
    if (_isBestRoutFound) break;
  }
  // Cleared before the callback, which may start a new race. StopRace then returns early and does
  // not stop the coroutine the callback is running in. The local pointer keeps the results alive.
  _raceState.reset();
  if (race->findCallBack) {
    // When no route won, the callback gets an empty route, index -1 and time -1, along with
    // whatever urls and times were recorded.
    race->findCallBack(race->bestRout, race->bestRoutIndex, race->minPingTime == kNoTime ? -1 : race->minPingTime,
                       race->pingUrlList, race->pingTimeList);
  }
  engine::Debug::LogWarning("Ping IFindBestRout_Android Cost Time " +
                            std::to_string(engine::Time::realtimeSinceStartup() - started));
}

}  // namespace qv

// The ping state of AndroidCustomer: one single ping and one batch, matched by url.
#include "platform/android_customer.h"

#include <algorithm>

namespace qv {

void AndroidCustomer::Ping(const std::string& url, int32_t pingTimes, int32_t overTime, PingComplete onPingComplete) {
  CallStatic(SdkClass::Utils, "ping", url, pingTimes, PingSeconds(overTime));
  _onPingComplete = std::move(onPingComplete);
  _pingUrl = url;
}

void AndroidCustomer::Pings(const std::vector<std::string>& urls, const std::vector<int32_t>& delayList,
                            int32_t pingTimes, int32_t pingOverTime, PingsComplete onPingsComplete) {
  if (pingsPending()) {
    if (onPingsComplete) onPingsComplete(false, {}, {}, {});
    return;
  }
  _onPingsComplete = std::move(onPingsComplete);
  _pingList.clear();
  _pingDelayList.clear();
  _pingTimeList.clear();
  try {
    for (size_t i = 0; i < urls.size(); ++i) {
      _pingList.push_back(urls[i]);
      _pingDelayList.push_back(delayList.at(i));
      _pingTimeList.push_back(kPingWaiting);
      CallStatic(SdkClass::Utils, "ping", urls[i], pingTimes, PingSeconds(pingOverTime));
    }
  } catch (...) {
    // A batch that could not be sent whole would wait forever and refuse every later one.
    DiscardPings();
    throw;
  }
}

void AndroidCustomer::OnPingCallBack(const std::string& url, int32_t pingTime) {
  // The single ping and the batch may both wait for this url: each gets the answer.
  if (_onPingComplete && !_pingUrl.empty() && url == _pingUrl) {
    _pingUrl.clear();
    const PingComplete single = _onPingComplete;
    single(url, pingTime);
  }
  bool matched = false;
  for (size_t i = 0; i < _pingList.size(); ++i) {
    if (_pingList[i] != url || _pingTimeList[i] != kPingWaiting) continue;
    _pingTimeList[i] = pingTime;
    matched = true;
  }
  if (matched) CompleteBatchWhenAnswered();
}

void AndroidCustomer::ExpirePings() {
  if (!pingsPending()) return;
  std::replace(_pingTimeList.begin(), _pingTimeList.end(), kPingWaiting, -1);
  CompleteBatchWhenAnswered();
}

void AndroidCustomer::DiscardPings() {
  _pingList.clear();
  _pingDelayList.clear();
  _pingTimeList.clear();
  _onPingsComplete = nullptr;
}

void AndroidCustomer::CompleteBatchWhenAnswered() {
  if (std::find(_pingTimeList.begin(), _pingTimeList.end(), kPingWaiting) != _pingTimeList.end()) return;
  // Cleared before the answer runs, so that the answer may start the next batch.
  const std::vector<std::string> urls = std::move(_pingList);
  const std::vector<int32_t> delays = std::move(_pingDelayList);
  const std::vector<int32_t> times = std::move(_pingTimeList);
  const PingsComplete done = std::move(_onPingsComplete);
  DiscardPings();
  if (done) done(true, urls, delays, times);
}

}  // namespace qv

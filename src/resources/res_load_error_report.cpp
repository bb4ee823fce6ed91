/*
 * Builds a report URL for a failed resource load and sends it as an HTTP GET.
 * SendResLoadErrorReport checks the configured host first, because ErrorStatisticsUrl inserts the
 * host unencoded, and gives up with a warning when it is empty or not plain. The other values pass
 * through PercentEncode, so characters such as "&" or "=" in them cannot split the query.
 */
#include "resources/res_load_error_report.h"

#include <algorithm>

#include "boot/settings/game_build_setting.h"
#include "net/http/http.h"
#include "platform/game_sdk.h"
#include "services/logging/qv_debug.h"
#include "services/utils/c_utils.h"

namespace qv {

namespace {
// Compares ASCII ranges directly, so the result does not depend on the locale as that of
// std::isalnum does.
bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
}  // namespace

std::string PercentEncode(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(c);
      continue;
    }
    // A char may be signed, so a byte above 0x7F must become unsigned before it is shifted into a
    // digit index: 0xE4 gives 14 and 4, hence "%E4".
    const auto byte = static_cast<unsigned char>(c);
    out.push_back('%');
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 15]);
  }
  return out;
}

bool IsPlainHost(std::string_view host) {
  return !host.empty() &&
         std::all_of(host.begin(), host.end(), [](char c) { return IsAsciiAlnum(c) || c == '.' || c == '-'; });
}

std::string ErrorStatisticsUrl(std::string_view host, std::string_view deviceId, int32_t platform,
                               std::string_view code, std::string_view content, std::string_view gameVersion) {
  std::string url = "http://" + std::string(host) + ":" + std::to_string(kErrorStatisticsPort) + "/ErrorStatistics";
  url += "?DeviceId=" + PercentEncode(deviceId);
  url += "&Ip=&Area=&Connect=&Ping=&Lose=&Country=&NetOp=&Wifi=";
  url += "&DeviceType=" + PercentEncode(std::to_string(platform));
  url += "&ErrorType=1";
  // The "[4]" marker goes in unencoded; code "404" yields "&ErrorCode=[4]404".
  url += "&ErrorCode=[4]" + PercentEncode(code);
  url += "&ErrorContent=" + PercentEncode(content);
  url += "&GameVersion=" + PercentEncode(gameVersion);
  return url;
}

void SendResLoadErrorReport(std::string_view code, std::string_view content) {
  const std::string& host = GameBuildSetting::errorStatisticsHost();
  if (!IsPlainHost(host)) {
    QVDebug::LogWarning(host.empty() ? "No error-statistics host is set; the resource load error was not reported"
                                     : "The error-statistics host setting is no plain host name; the resource load "
                                       "error was not reported");
    return;
  }
  Http::Create()->Get(ErrorStatisticsUrl(host, GameSDK::INSTANCE()->GetDeviceID(), CUtils::GetPlatform(), code, content,
                                         GameBuildSetting::appVersion()));
}

}  // namespace qv

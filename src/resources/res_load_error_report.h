// The resource load error report: one HTTP GET to the error-statistics endpoint per failed
// bundle URL, fire and forget (the answer is not read, nothing is retried). The endpoint's host
// is the build setting errorStatisticsHost; without one no report is sent. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

inline constexpr int kErrorStatisticsPort = 8011;

// RFC 3986 percent-encoding: unreserved characters (letters, digits, "-", ".", "_", "~") stay,
// every other byte becomes "%" and two upper-case hexadecimal digits.
std::string PercentEncode(std::string_view text);

// True for a host name or IPv4 address made of letters, digits, "." and "-" only, so that the
// setting cannot change the scheme, port or path of the report.
bool IsPlainHost(std::string_view host);

// The report's address for an error `code` and `content` of this device and build; every value
// is percent-encoded and the code is preceded by "[4]".
std::string ErrorStatisticsUrl(std::string_view host, std::string_view deviceId, int32_t platform,
                               std::string_view code, std::string_view content, std::string_view gameVersion);

// Sends the report with the device id, platform and build version of the running application.
// Without a (valid) host setting it only logs a warning.
void SendResLoadErrorReport(std::string_view code, std::string_view content);

}  // namespace qv

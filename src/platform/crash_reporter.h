// The crash reporter's wrapper: reports uncaught exceptions and log lines from a severity on,
// through its Android class. Raises engine::AndroidJavaException as the bridge does; main
// thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

class CrashReporter {
 public:
  static constexpr const char* ANDROID_CLASS_NAME = "com.quorvan.ovx.crash.CrashReportInterface";

  // Severities of log lines, as the reporter numbers them.
  enum class LogSeverity : int32_t { Log, LogDebug, LogInfo, LogWarning, LogAssert, LogError, LogException };
  // The severity of its exact name ("Log", "LogDebug", ..., "LogException"), or none.
  static std::optional<LogSeverity> SeverityNamed(std::string_view name);

  // "initCrashReport"(appId).
  static void InitWithAppId(const std::string& appId);
  // "enableExceptionHandler"(): uncaught exceptions are reported.
  static void EnableExceptionHandler();
  // "setAutoReportLogLevel"(severity): log lines from that severity on go with the reports.
  static void ConfigAutoReportLogLevel(LogSeverity severity);
  // "setUserId"(userId).
  static void SetUserId(const std::string& userId);
};

}  // namespace qv

/*
 * Forwards each setup call as one static call on the crash reporter's Android class, and turns
 * severity names into the numbers it takes.
 */
#include "platform/crash_reporter.h"

#include <array>

#include "engine/android/android_java_class.h"

namespace qv {

namespace {
engine::AndroidJavaClass Reporter() { return engine::AndroidJavaClass(CrashReporter::ANDROID_CLASS_NAME); }

// The order must match LogSeverity, because SeverityNamed casts a name's index to the enum:
// "LogWarning" is entry 3 and LogSeverity::LogWarning is 3.
constexpr std::array<std::string_view, 7> kSeverityNames = {"Log",       "LogDebug", "LogInfo",     "LogWarning",
                                                            "LogAssert", "LogError", "LogException"};
}  // namespace

std::optional<CrashReporter::LogSeverity> CrashReporter::SeverityNamed(std::string_view name) {
  for (size_t i = 0; i < kSeverityNames.size(); ++i)
    if (kSeverityNames[i] == name) return static_cast<LogSeverity>(i);
  // Also reached for the empty text and for another letter case, such as "logerror".
  return std::nullopt;
}

void CrashReporter::InitWithAppId(const std::string& appId) { Reporter().CallStatic("initCrashReport", appId); }

void CrashReporter::EnableExceptionHandler() { Reporter().CallStatic("enableExceptionHandler"); }

void CrashReporter::ConfigAutoReportLogLevel(LogSeverity severity) {
  Reporter().CallStatic("setAutoReportLogLevel", static_cast<int32_t>(severity));
}

void CrashReporter::SetUserId(const std::string& userId) { Reporter().CallStatic("setUserId", userId); }

}  // namespace qv

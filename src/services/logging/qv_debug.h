// The logging facade of the whole system: one engine log line "[tag] message" per call, gated
// by three switches that scripts can flip. Callable from any thread.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class QVDebug {
 public:
  // Master switch of every call.
  static inline std::atomic<bool> openLog{true};
  // Lets LogError still write (as a warning) while openLog is off.
  static inline std::atomic<bool> openEditorLog{true};
  // Writes LogError at the error level instead of the warning level.
  static inline std::atomic<bool> openError{false};

  static void Log(std::string_view message, std::string_view tag = "QVDebug");
  static void LogWarning(std::string_view message, std::string_view tag = "QVDebug");
  static void LogError(std::string_view message, std::string_view tag = "QVDebug");
  // The engine's formatted info line ("{0}" style), without a tag.
  static void LogFormat(std::string_view format, const std::vector<std::string>& args);
};

// The untagged logger of a few utilities.
class CDebug {
 public:
  static inline std::atomic<bool> openLog{true};
  static inline std::atomic<bool> openError{false};

  static void Log(std::string_view message);
  static void LogFormat(std::string_view format, const std::vector<std::string>& args);
  // An error line when both switches are on, else a warning line (also while openLog is off).
  static void LogError(std::string_view message);
};

}  // namespace qv

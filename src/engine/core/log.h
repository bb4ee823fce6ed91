// The engine's log stream: one line per message with a level and a stack text, delivered to
// every subscriber on the thread that logged it. Any thread may log or subscribe.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// The caller's source position (works on every compiler we build with, clang 14 included).
struct SourceLocation {
  const char* file;
  const char* function;
  unsigned line;
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          const char* function = __builtin_FUNCTION(),
                                          unsigned line = __builtin_LINE()) {
    return {file, function, line};
  }
};

const char* LogTypeName(LogType type);

class LogStream {
 public:
  using Subscriber = std::function<void(std::string_view condition, std::string_view stackTrace, LogType type)>;

  // Adds a subscriber; it is called on whichever thread logs. Returns its id.
  static int Subscribe(Subscriber subscriber);
  // Removes a subscriber; once this returns, it is never called again.
  static void Unsubscribe(int id);

  static void Write(LogType type, std::string_view condition, std::string_view stackTrace);

  // Echo every line to the console: errors, failed assertions and exceptions to standard error,
  // the rest to standard output (the client program turns it on; tests leave it off).
  static void SetConsoleEcho(bool on);
};

// The engine's logging calls. The stack text names the caller's source position.
struct Debug {
  static void Log(std::string_view message, SourceLocation where = SourceLocation::current());
  static void LogWarning(std::string_view message, SourceLocation where = SourceLocation::current());
  static void LogError(std::string_view message, SourceLocation where = SourceLocation::current());
  static void LogException(std::string_view message, SourceLocation where = SourceLocation::current());
  // "{0} and {1}" style formatting; a format that does not match its arguments logs an error.
  static void LogFormat(std::string_view format, const std::vector<std::string>& args,
                        SourceLocation where = SourceLocation::current());
};

std::string FormatIndexed(std::string_view format, const std::vector<std::string>& args);

// Test helper: records every line logged while it lives. Thread-safe.
class LogRecorder {
 public:
  struct Line {
    LogType type;
    std::string condition;
    std::string stackTrace;
  };
  LogRecorder();
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  std::vector<Line> lines() const;
  // Lines whose text contains `needle`.
  int Count(std::string_view needle) const;
  bool Contains(std::string_view needle) const { return Count(needle) > 0; }
  void Clear();

 private:
  struct State;
  std::unique_ptr<State> state_;
  int id_;
};

}  // namespace engine

// The socket client's log adapter: composite-format ("{0}" style) lines, information through
// QVDebug and errors as "[ERR]" warnings of the engine log. Any thread.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace qv::Assets::Network::Utility {

class ILogger {
 public:
  virtual ~ILogger() = default;
  virtual void Log(std::string_view msg, const std::vector<std::string>& args) = 0;
  virtual void LogError(std::string_view msg, const std::vector<std::string>& args) = 0;
};

class Logger final : public ILogger {
 public:
  // The logger the socket client writes to.
  static ILogger& Default();

  // An information line through QVDebug.Log with the tag "QVDebug".
  void Log(std::string_view msg, const std::vector<std::string>& args) override;
  // "[ERR]" and the formatted text, as an untagged warning.
  void LogError(std::string_view msg, const std::vector<std::string>& args) override;
};

namespace detail {
inline std::string LogText(std::string_view s) { return std::string(s); }
inline std::string LogText(const char* s) { return s; }
inline std::string LogText(std::integral auto v) { return std::to_string(v); }
}  // namespace detail

// The values of a log line as texts: LogArgs(connectionId, messageId, "name").
template <class... A>
std::vector<std::string> LogArgs(const A&... values) {
  return {detail::LogText(values)...};
}

}  // namespace qv::Assets::Network::Utility

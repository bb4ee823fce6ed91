#include "net/logger.h"

#include <exception>

#include "engine/core/log.h"
#include "services/logging/qv_debug.h"

namespace qv::Assets::Network::Utility {

namespace {
// A logger must not fail its caller: a format that does not fit its values is written as it is.
std::string Format(std::string_view msg, const std::vector<std::string>& args) {
  try {
    return engine::FormatIndexed(msg, args);
  } catch (const std::exception&) {
    return std::string(msg);
  }
}
}  // namespace

ILogger& Logger::Default() {
  static Logger logger;
  return logger;
}

void Logger::Log(std::string_view msg, const std::vector<std::string>& args) {
  if (!QVDebug::openLog) return;  // spare the formatting of a line nobody writes
  QVDebug::Log(Format(msg, args), "QVDebug");
}

void Logger::LogError(std::string_view msg, const std::vector<std::string>& args) {
  engine::Debug::LogWarning("[ERR]" + Format(msg, args));
}

}  // namespace qv::Assets::Network::Utility

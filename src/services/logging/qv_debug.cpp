/*
 * Checks the switches, then passes the line to the engine's log. QVDebug puts the tag in front and
 * CDebug does not; each class has its own switches, so closing one leaves the other writing.
 */
#include "services/logging/qv_debug.h"

#include <string>

#include "engine/core/log.h"

namespace qv {

namespace {
std::string Tagged(std::string_view tag, std::string_view message) {
  std::string line;
  // The 3 covers the brackets and the space: "PERF" with "hello" makes 4 + 5 + 3 = 12 characters.
  line.reserve(tag.size() + message.size() + 3);
  line += '[';
  line += tag;
  line += "] ";
  line += message;
  return line;
}
}  // namespace

void QVDebug::Log(std::string_view message, std::string_view tag) {
  if (openLog) engine::Debug::Log(Tagged(tag, message));
}

void QVDebug::LogWarning(std::string_view message, std::string_view tag) {
  if (openLog) engine::Debug::LogWarning(Tagged(tag, message));
}

// openError matters only while openLog is on; with openLog off, openEditorLog alone decides, and
// the line is a warning.
void QVDebug::LogError(std::string_view message, std::string_view tag) {
  if (openLog) {
    if (openError) {
      engine::Debug::LogError(Tagged(tag, message));
    } else {
      engine::Debug::LogWarning(Tagged(tag, message));
    }
  } else if (openEditorLog) {
    engine::Debug::LogWarning(Tagged(tag, message));
  }
}

void QVDebug::LogFormat(std::string_view format, const std::vector<std::string>& args) {
  if (openLog) engine::Debug::LogFormat(format, args);
}

void CDebug::Log(std::string_view message) {
  if (openLog) engine::Debug::Log(message);
}

void CDebug::LogFormat(std::string_view format, const std::vector<std::string>& args) {
  if (openLog) engine::Debug::LogFormat(format, args);
}

void CDebug::LogError(std::string_view message) {
  if (openLog && openError) {
    engine::Debug::LogError(message);
  } else {
    engine::Debug::LogWarning(message);
  }
}

}  // namespace qv

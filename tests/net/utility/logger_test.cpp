/*
 * Checks the severity and exact text of the lines Logger writes, captured by a LogRecorder that
 * lives for the length of a test.
 */
#include "net/logger.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "services/logging/qv_debug.h"

namespace {

using qv::Assets::Network::Utility::LogArgs;
using qv::Assets::Network::Utility::Logger;

TEST(Logger, ErrorsAreUntaggedWarnings) {
  engine::LogRecorder log;
  Logger::Default().LogError("x {0}", LogArgs(5));
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].type, engine::LogType::Warning);
  EXPECT_EQ(lines[0].condition, "[ERR]x 5");
}

TEST(Logger, InformationGoesThroughQVDebug) {
  engine::LogRecorder log;
  Logger::Default().Log("Id:{0}, Type:{1}", LogArgs(3, "Pong"));
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].type, engine::LogType::Log);
  EXPECT_EQ(lines[0].condition, "[QVDebug] Id:3, Type:Pong");
  // The switch is static and outlives this test, so it is set back to true before the last check.
  qv::QVDebug::openLog = false;
  Logger::Default().Log("hidden", {});
  qv::QVDebug::openLog = true;
  EXPECT_EQ(log.lines().size(), 1u);
}

// {1} asks for a second argument when one is given, and the last brace is not closed; neither may
// throw.
TEST(Logger, AFormatThatDoesNotFitIsWrittenAsItIs) {
  engine::LogRecorder log;
  Logger::Default().LogError("{1} {", LogArgs(1));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].condition, "[ERR]{1} {");
}

}  // namespace

/*
 * Checks which lines two static loggers write, and at what level, as their switches change.
 * QVDebug puts a tag before the text and CDebug does not. In both, errors appear at error level
 * only while openLog and openError are on; otherwise they may still come out as warnings. A
 * recorder in the fixture collects the lines, and the switches are global state that has to be
 * reset after each test.
 */
#include "services/logging/qv_debug.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace {

using engine::LogType;

struct Switches {
  bool openLog, openEditorLog, openError;
};

// Restores the switches after each case.
class QVDebugTest : public ::testing::Test {
 protected:
  // The switches are static and would carry over into later tests. Resetting them in the
  // destructor also covers a test that a failed ASSERT ends early.
  ~QVDebugTest() override {
    qv::QVDebug::openLog = true;
    qv::QVDebug::openEditorLog = true;
    qv::QVDebug::openError = false;
    qv::CDebug::openLog = true;
    qv::CDebug::openError = false;
  }
  void Set(Switches s) {
    qv::QVDebug::openLog = s.openLog;
    qv::QVDebug::openEditorLog = s.openEditorLog;
    qv::QVDebug::openError = s.openError;
  }
  engine::LogRecorder rec;
};

TEST_F(QVDebugTest, LinesAndLevelsFollowTheSwitches) {
  struct Case {
    Switches s;
    int logs, warnings, errors;  // lines of each level written by Log + LogWarning + LogError + LogFormat
  };
  // The switches stand in the order openLog, openEditorLog, openError. In the first row Log and
  // LogFormat give the 2 logs, while LogWarning and the downgraded LogError give the 2 warnings.
  const Case cases[] = {
      {{true, true, false}, 2, 2, 0},    // LogError writes a warning
      {{true, true, true}, 2, 1, 1},     // LogError writes an error
      {{false, true, false}, 0, 1, 0},   // only LogError, as a warning
      {{false, true, true}, 0, 1, 0},    // still a warning while openLog is off
      {{false, false, false}, 0, 0, 0},  // nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.s.openLog << c.s.openEditorLog << c.s.openError);
    // The recorder is shared by the cases, so lines of the previous one must go before counting.
    rec.Clear();
    Set(c.s);
    qv::QVDebug::Log("l");
    qv::QVDebug::LogWarning("w");
    qv::QVDebug::LogError("e");
    qv::QVDebug::LogFormat("{0}", {"f"});
    int logs = 0, warnings = 0, errors = 0;
    for (const auto& l : rec.lines()) {
      // Each comparison adds 1 or 0, so a line raises just the counter of its own level.
      logs += l.type == LogType::Log;
      warnings += l.type == LogType::Warning;
      errors += l.type == LogType::Error;
    }
    EXPECT_EQ(logs, c.logs);
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(errors, c.errors);
  }
}

TEST_F(QVDebugTest, TagFormat) {
  qv::QVDebug::Log("hello");
  qv::QVDebug::Log("took 3 ms", "PERF");
  // An empty message is still written, as the tag and its trailing space.
  qv::QVDebug::Log("");
  auto lines = rec.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].condition, "[QVDebug] hello");
  EXPECT_EQ(lines[1].condition, "[PERF] took 3 ms");
  EXPECT_EQ(lines[2].condition, "[QVDebug] ");
}

TEST_F(QVDebugTest, CDebugIsUntaggedAndItsErrorsFallBackToWarnings) {
  qv::CDebug::Log("plain");
  qv::CDebug::openLog = false;
  // With openLog off an error still gets through as a warning, while the plain Log after it is
  // dropped, so three lines remain out of four calls.
  qv::CDebug::LogError("still written");
  qv::CDebug::Log("dropped");
  qv::CDebug::openLog = true;
  qv::CDebug::openError = true;
  qv::CDebug::LogError("an error");
  auto lines = rec.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].condition, "plain");
  EXPECT_EQ(lines[1].type, LogType::Warning);
  EXPECT_EQ(lines[2].type, LogType::Error);
}

}  // namespace

// The client program as a game team runs it: its exit status and what it says on which stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/engine_test.h"
#include "support/run_program.h"
#include "tools/package/content_package.h"

namespace {

namespace fs = std::filesystem;

// The demo content source, copied so that a test can change its boot plugin.
class QvclientTest : public ::testing::Test {
 protected:
  // temp_ is a member and so already exists when this body runs. The copy is made for each test
  // anew, which keeps a rewritten script from reaching the demo folder or another test.
  QvclientTest() { fs::copy(QV_DEMO_DIR, temp_ / "source", fs::copy_options::recursive); }

  // Changes the source only. The client reads the packaged content, so Package has to run
  // afterwards for the new script to take effect.
  void SetMainScript(const std::string& lua) { qvtest::WriteFile(temp_ / "source/LuaPlugins/gamemain/main.lua", lua); }
  // Returns void because ASSERT_TRUE can only be used in a function without a result. It may be
  // called repeatedly in one test, each time packaging into the same content and key folders.
  void Package() {
    const auto packaged = qvpackage::PackageContent(temp_ / "source", temp_ / "content", temp_ / "keys");
    ASSERT_TRUE(packaged.ok) << packaged.error;
  }
  // Adds nothing to the arguments, so that tests can leave out a required one or pass a wrong one.
  qvtest::ProgramRun Run(std::vector<std::string> args) { return qvtest::RunProgram(QVCLIENT_PATH, args); }
  // The frame limit makes the run end by itself even when the scripts never finish starting up.
  qvtest::ProgramRun RunFrames(int frames) {
    return Run({"--content", Content(), "--data", Data(), "--frames", std::to_string(frames)});
  }
  std::string Content() const { return (temp_ / "content").string(); }
  // Only names the folder. The fixture does not create it, which lets a test check whether the
  // client did.
  std::string Data() const { return (temp_ / "data").string(); }

  qvtest::TempDir temp_;
};

TEST_F(QvclientTest, TheDemoBootsCleanlyWithItsLogOnStandardOutput) {
  Package();
  const qvtest::ProgramRun run = RunFrames(120);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Standard error has to be completely empty, so a warning printed there fails the test even when
  // the exit status is 0.
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("Log: [gamemain] gamemain is running"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Log: [gamemain] start-up ended"), std::string::npos) << run.out;
  // The boot plugin the README walks through loads assets of its own bundle.
  EXPECT_NE(run.out.find("Log: [gamemain] portrait shows"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("the bundle says: A text asset of the boot manifest"), std::string::npos) << run.out;
}

// The demo's input reaches every control of its screen: the facade page's buttons, the loop list
// (far down its 100,000 rows through flings and its scroll bar), the panel's controls and the
// page navigation.
TEST_F(QvclientTest, TheDemoInputReachesEveryPartOfTheScreen) {
  Package();
  // The input script and the SDK description come from the copied source, not from the package.
  // The last event expected below falls on frame 100, so a limit under that would cut the script
  // short.
  const qvtest::ProgramRun run =
      Run({"--content", Content(), "--data", Data(), "--frames", "120", "--input",
           (temp_ / "source/demo.input").string(), "--android-sdk", (temp_ / "source/android_sdk.json").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Each text is searched for directly after the log prefix, so it fixes how a message begins and
  // leaves its remainder open, as with "row 9,". The order of the messages is not checked.
  for (const char* line : {"mascot loaded: true", "gem clicked at frame 24", "list flung at frame 57", "row 9,",
                           "volume 0.94 at frame 65", "name entered: Ada Lovelace", "boost pressed at frame 84",
                           "open pressed at frame 91", "escape on SecondPage at frame 100: back true, now TitlePage"}) {
    EXPECT_NE(run.out.find(std::string("Log: [gamemain] ") + line), std::string::npos) << line << "\n" << run.out;
  }
}

// Each way a boot can go wrong within the frames: the exit status is 1 and standard error says
// why, with the errors of the log there too.
TEST_F(QvclientTest, AFailedBootExitsWithOneAndSaysWhyOnStandardError) {
  const struct {
    const char* name;
    std::string main;  // the boot plugin's main script; empty for the demo's
    int frames;
    // Every one of these has to appear somewhere in standard error. Other output between them is
    // allowed.
    std::vector<std::string> said;
  } cases[] = {
      {"an error logged",
       "plugin.register('gamemain')\nfunction main() Debug.LogError('broken on purpose')\n"
       "PreLoader.EndPreLoad(nil) end",
       120,
       {"Error: broken on purpose\n", "qvclient: the run logged 1 error(s) or exception(s), shown above\n"}},
      {"no main",
       "plugin.register('gamemain')",
       120,
       {"qvclient: the boot plugin \"gamemain\" has no function main\n",
        "qvclient: the start-up did not end within 120 frames (the scripts did not call PreLoader.EndPreLoad)\n"}},
      {"start-up not ended",
       "plugin.register('gamemain')\nfunction main() end",
       120,
       {"qvclient: the start-up did not end within 120 frames (the scripts did not call PreLoader.EndPreLoad)\n"}},
      {"not launched in time", "", 2, {"qvclient: the boot did not launch its plugin within 2 frames\n"}},
      {"launch that always fails",
       "error('the main script cannot start')",
       600,
       {"Error: LaunchPlugin failed: gamemain, 3 failed launches in a row; the boot is not restarted again\n",
        "qvclient: the boot plugin \"gamemain\" failed to launch 3 times in a row; the boot stopped\n"}},
  };
  // Read before the loop, because the first case already overwrites this file. The case with an
  // empty script needs the demo's own text back.
  const std::string demoMain = qvtest::ReadFile(temp_ / "source/LuaPlugins/gamemain/main.lua");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written for every case, even for the demo's script, since the source folder still holds the
    // script of the case before.
    SetMainScript(c.main.empty() ? demoMain : c.main);
    Package();
    // Each case starts without data left by the previous run, so its result does not depend on the
    // order of the cases. Removing a folder that does not exist yet is no error, which covers the
    // first pass.
    fs::remove_all(Data());
    const qvtest::ProgramRun run = RunFrames(c.frames);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    for (const std::string& line : c.said) EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Error: "), std::string::npos) << "errors go to standard error only";
  }
}

// No --frames is given here, so no frame limit can end the run. The client has to stop by itself
// after the third failed launch.
TEST_F(QvclientTest, ABootThatNeverLaunchesEndsTheRunOnTheRealClockToo) {
  SetMainScript("error('the main script cannot start')");
  Package();
  const qvtest::ProgramRun run = Run({"--content", Content(), "--data", Data()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("failed to launch 3 times in a row"), std::string::npos) << run.err;
}

// Status 2 is kept for arguments that are refused before a run starts, while a run that fails
// gives 1. The number cases cover trailing characters, the lower bound, and a value too large for
// a 32-bit integer. A content folder that does not exist counts as a bad argument too.
TEST_F(QvclientTest, ABadCommandLineExitsWithTwoAndNamesTheArgument) {
  Package();
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"--content", Content(), "--data", Data(), "--frames", "10x"}, "--frames: 10x is not a whole number"},
      {{"--content", Content(), "--data", Data(), "--frames", "0"}, "--frames: 0 is not above 0"},
      {{"--content", Content(), "--data", Data(), "--frames", "99999999999"}, "--frames: 99999999999 is too large"},
      {{"--content", Content(), "--data", Data(), "--fast"}, "--fast"},
      {{"--content", Content()}, "--data is required"},
      {{"--content", (temp_ / "missing").string(), "--data", Data()}, "Directory does not exist"},
  };
  for (const auto& c : cases) {
    const qvtest::ProgramRun run = Run(c.args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // message begins with the program's name.
    EXPECT_EQ(run.err.rfind("qvclient: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
  // Checked once after all the cases: a single one that created the folder before its arguments
  // were accepted would leave it behind.
  EXPECT_FALSE(fs::exists(Data())) << "no data folder for a run that never started";
}

// Nothing is packaged first, so both options have to answer without content or data folders.
TEST_F(QvclientTest, HelpAndVersionExitWithZero) {
  const qvtest::ProgramRun help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--frames"), std::string::npos) << help.out;
  const qvtest::ProgramRun version = Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // Compared as a whole, unlike the help text, so the version line must be the only thing on
  // standard output.
  EXPECT_EQ(version.out, std::string("qvclient ") + QV_VERSION + "\n");
}

TEST_F(QvclientTest, ADataFolderThatCannotBeWrittenIsAnError) {
  Package();
  // A regular file stands where the parent folder should be, so creating the data folder fails
  // whatever rights the user running the tests has.
  qvtest::WriteFile(temp_ / "file", "not a folder");
  const qvtest::ProgramRun run = Run({"--content", Content(), "--data", (temp_ / "file" / "data").string()});
  EXPECT_EQ(run.exitCode, 1);
  // The expected text stops after the colon, because the reason that follows is not fixed by this
  // test. The path is built the same way as the argument, so both use the same separators.
  EXPECT_NE(run.err.find("qvclient: the data folder " + (temp_ / "file" / "data").string() + " cannot be written: "),
            std::string::npos)
      << run.err;
}

}  // namespace

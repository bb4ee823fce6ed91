/*
 * Runs the qvsign program as a child process and judges it by its exit code, its printed text and
 * the files it leaves. Code 0 stands for success, help and version, 1 for work that fails and 2
 * for a wrong command line. The keys command has to run before sign, which reads the folder it
 * made. The signed file is then opened with OpenSignedScript to show that signer and reader agree.
 */
#include "tools/scriptsign/script_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lua/signed_script.h"
#include "support/engine_test.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// Runs the real qvsign; standard output and standard error together.
struct RunResult {
  int exitCode;
  std::string output;
};
RunResult RunQvsign(const std::vector<std::string>& args) {
  const qvtest::ProgramRun run = qvtest::RunProgram(QVSIGN_PATH, args);
  // Error text follows standard output, whatever order they were written in. A test that compares
  // the whole output therefore also demands that no error text was printed.
  return {run.exitCode, run.out + run.err};
}

class QvsignTest : public ::testing::Test {
 protected:
  // Has to stay the first member: the paths below are built from it, and members are initialised
  // in the order of declaration. None of those three folders exists at the start.
  qvtest::TempDir temp_;
  std::string keys_ = (temp_ / "keys").string();
  std::string source_ = (temp_ / "src").string();
  std::string out_ = (temp_ / "out").string();
};

TEST_F(QvsignTest, KeysThenSignMakesFilesTheClientOpens) {
  const RunResult keys = RunQvsign({"keys", "--out", keys_});
  ASSERT_EQ(keys.exitCode, 0) << keys.output;
  const qvsign::ScriptKeys made = qvsign::ReadKeyFolder(keys_);
  EXPECT_EQ(keys.output.find(made.scriptKey), std::string::npos) << "keys are never printed";
  // The first 40 characters are enough to find the key, even if only its beginning were printed.
  EXPECT_EQ(keys.output.find(made.privateKey.substr(0, 40)), std::string::npos);

  qvtest::WriteFile(fs::path(source_) / "gamemain/main.lua", "function main() end");
  const RunResult sign = RunQvsign({"sign", "--keys", keys_, "--source", source_, "--out", out_});
  ASSERT_EQ(sign.exitCode, 0) << sign.output;
  const fs::path file = fs::path(out_) / "gamemain/main.lua.bytes";
  // One line per signed file: the relative path, a space and the size in bytes.
  EXPECT_EQ(sign.output, "gamemain/main.lua.bytes " + std::to_string(fs::file_size(file)) + "\n");
  const std::string bytes = qvtest::ReadFile(file);
  // The script is opened under the name main, not under its path, and opens all the same.
  const auto script = qv::OpenSignedScript("main", {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                           {made.publicKey, made.scriptKey});
  ASSERT_TRUE(script.has_value());
  EXPECT_EQ(std::string(script->begin(), script->end()), "function main() end");
}

TEST_F(QvsignTest, ABadCommandLineExitsWithTwoAndNamesWhatIsWrong) {
  // The text in named must occur in the message: the missing option, the unknown word or the
  // option given twice.
  const struct {
    std::vector<std::string> args;
    std::string named;
  } cases[] = {
      {{}, "a command is required"},
      {{"verify"}, "verify"},
      {{"keys"}, "--out is required"},
      {{"keys", "--out"}, "--out"},
      {{"keys", "--out", out_, "--force"}, "--force"},
      {{"sign", "--keys", keys_, "--out", out_}, "--source is required"},
      {{"sign", "--keys", keys_, "--keys", keys_, "--source", source_, "--out", out_}, "--keys"},
  };
  for (const auto& c : cases) {
    const RunResult run = RunQvsign(c.args);
    // The key folder does not exist in the last case, yet the repeated --keys gives 2 and not 1,
    // so the command line is judged before the keys are read.
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("qvsign: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
  }
  // Several cases name this output folder, and a refused command line must not create it.
  EXPECT_FALSE(fs::exists(out_));
}

TEST_F(QvsignTest, HelpAndVersionExitWithZero) {
  const struct {
    std::vector<std::string> args;
    // The second case lacks the options that sign requires, so help has to be handled before they
    // are checked.
    std::string shown;
  } helps[] = {{{"--help"}, "sign"}, {{"sign", "--help"}, "--source"}};
  for (const auto& h : helps) {
    const RunResult help = RunQvsign(h.args);
    EXPECT_EQ(help.exitCode, 0) << help.output;
    EXPECT_NE(help.output.find(h.shown), std::string::npos) << help.output;
  }
  const RunResult version = RunQvsign({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, std::string("qvsign ") + QV_VERSION + "\n");
}

TEST_F(QvsignTest, AFailureExitsWithOneAndSaysWhy) {
  // This command line is complete, so it fails only when the work starts: there is no key folder
  // to read.
  const RunResult noKeys = RunQvsign({"sign", "--keys", keys_, "--source", source_, "--out", out_});
  EXPECT_EQ(noKeys.exitCode, 1);
  EXPECT_NE(noKeys.output.find("cannot read"), std::string::npos) << noKeys.output;

  // Must succeed, because the next run is refused only if keys are already there.
  ASSERT_EQ(RunQvsign({"keys", "--out", keys_}).exitCode, 0);
  const std::string publicKey = qvtest::ReadFile(fs::path(keys_) / qvsign::kPublicKeyFile);
  const RunResult again = RunQvsign({"keys", "--out", keys_});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.output.find("exists already"), std::string::npos) << again.output;
  EXPECT_EQ(qvtest::ReadFile(fs::path(keys_) / qvsign::kPublicKeyFile), publicKey) << "the old keys stay";
}

}  // namespace

#include "tools/scriptsign/script_keys.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "lua/signed_script.h"
#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error
};

// Runs the real qvsign with `args`, each quoted for the shell.
RunResult RunQvsign(const std::vector<std::string>& args) {
  std::string command = std::string("'") + QVSIGN_PATH + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " 2>&1";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

class QvsignTest : public ::testing::Test {
 protected:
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
  EXPECT_EQ(keys.output.find(made.privateKey.substr(0, 40)), std::string::npos);

  qvtest::WriteFile(fs::path(source_) / "gamemain/main.lua", "function main() end");
  const RunResult sign = RunQvsign({"sign", "--keys", keys_, "--source", source_, "--out", out_});
  ASSERT_EQ(sign.exitCode, 0) << sign.output;
  const fs::path file = fs::path(out_) / "gamemain/main.lua.bytes";
  EXPECT_EQ(sign.output, "gamemain/main.lua.bytes " + std::to_string(fs::file_size(file)) + "\n");
  const std::string bytes = qvtest::ReadFile(file);
  const auto script = qv::OpenSignedScript("main", {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                           {made.publicKey, made.scriptKey});
  ASSERT_TRUE(script.has_value());
  EXPECT_EQ(std::string(script->begin(), script->end()), "function main() end");
}

TEST_F(QvsignTest, ABadCommandLineExitsWithTwo) {
  const std::vector<std::vector<std::string>> commandLines = {
      {},
      {"verify"},
      {"keys"},
      {"keys", "--out"},
      {"keys", "--out", keys_, "--force"},
      {"sign", "--keys", keys_, "--out", out_},
      {"sign", "--keys", keys_, "--keys", keys_, "--source", source_, "--out", out_},
  };
  for (const auto& args : commandLines) {
    const RunResult run = RunQvsign(args);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("usage: qvsign"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(keys_));
}

TEST_F(QvsignTest, AFailureExitsWithOneAndSaysWhy) {
  const RunResult noKeys = RunQvsign({"sign", "--keys", keys_, "--source", source_, "--out", out_});
  EXPECT_EQ(noKeys.exitCode, 1);
  EXPECT_NE(noKeys.output.find("cannot read"), std::string::npos) << noKeys.output;

  ASSERT_EQ(RunQvsign({"keys", "--out", keys_}).exitCode, 0);
  const std::string publicKey = qvtest::ReadFile(fs::path(keys_) / qvsign::kPublicKeyFile);
  const RunResult again = RunQvsign({"keys", "--out", keys_});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.output.find("exists already"), std::string::npos) << again.output;
  EXPECT_EQ(qvtest::ReadFile(fs::path(keys_) / qvsign::kPublicKeyFile), publicKey) << "the old keys stay";
}

}  // namespace

/*
 * Signs a small tree of files with SignScriptFolder and opens the results again with
 * OpenSignedScript. The fixture lays out three Lua files and one text file in a temporary source
 * folder, and signing writes to a separate output folder. The tests look at the returned list, the
 * written files, a second run over old output and the inputs that make signing throw.
 */
#include "tools/scriptsign/script_signer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "lua/signed_script.h"
#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using qvtest::ReadFile;
using qvtest::WriteFile;

class ScriptSignerTest : public ::testing::Test {
 protected:
  ScriptSignerTest() {
    WriteFile(source_ / "gamemain/main.lua", "function main() print('boot') end");
    WriteFile(source_ / "gamemain/ui/login.lua", "return {}");
    WriteFile(source_ / "gamemain/notes.txt", "not a script");
    // An empty script is signed like the others and has to open as an empty string.
    WriteFile(source_ / "shop/main.lua", "");
  }

  // One set for the whole run: a file opens only with the keys that fit its signing, and the test
  // for equal bytes needs the same keys both times.
  static const qvsign::ScriptKeys& Keys() {
    static const qvsign::ScriptKeys keys = qvsign::GenerateScriptKeys();
    return keys;
  }

  std::string Opened(const fs::path& file) {
    const std::string bytes = ReadFile(file);
    const std::optional<std::vector<uint8_t>> script =
        qv::OpenSignedScript(file.string(), {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                             {Keys().publicKey, Keys().scriptKey});
    // The marker keeps a file that does not open apart from an empty script, which gives an empty
    // string.
    return script ? std::string(script->begin(), script->end()) : "<does not open>";
  }

  qvtest::TempDir temp_;
  fs::path source_ = temp_ / "src";
  fs::path out_ = temp_ / "out";
};

TEST_F(ScriptSignerTest, EveryLuaFileBecomesASignedFileAtItsRelativePath) {
  const std::vector<qvsign::SignedFile> written = qvsign::SignScriptFolder(source_, out_, Keys());
  ASSERT_EQ(written.size(), 3u);
  // The list is in path order, so main.lua comes before ui/login.lua, and each entry keeps its
  // folders and gains .bytes.
  EXPECT_EQ(written[0].relativePath, "gamemain/main.lua.bytes");
  EXPECT_EQ(written[1].relativePath, "gamemain/ui/login.lua.bytes");
  EXPECT_EQ(written[2].relativePath, "shop/main.lua.bytes");
  for (const qvsign::SignedFile& file : written) EXPECT_EQ(fs::file_size(out_ / file.relativePath), file.size);
  EXPECT_EQ(Opened(out_ / "gamemain/main.lua.bytes"), "function main() print('boot') end");
  EXPECT_EQ(Opened(out_ / "gamemain/ui/login.lua.bytes"), "return {}");
  EXPECT_EQ(Opened(out_ / "shop/main.lua.bytes"), "");
  EXPECT_FALSE(fs::exists(out_ / "gamemain/notes.txt"));
  EXPECT_FALSE(fs::exists(out_ / "gamemain/notes.txt.bytes"));
}

TEST_F(ScriptSignerTest, SigningAgainGivesTheSameBytesAndReplacesOldFiles) {
  qvsign::SignScriptFolder(source_, out_, Keys());
  const std::string first = ReadFile(out_ / "gamemain/main.lua.bytes");
  // Stands in the way as old output; the next run has to overwrite it and not skip it.
  WriteFile(out_ / "shop/main.lua.bytes", "stale");
  qvsign::SignScriptFolder(source_, out_, Keys());
  // Holds only if nothing random or dependent on time goes into a signed file.
  EXPECT_EQ(ReadFile(out_ / "gamemain/main.lua.bytes"), first);
  EXPECT_EQ(Opened(out_ / "shop/main.lua.bytes"), "");
}

TEST_F(ScriptSignerTest, AMissingSourceFolderOrABadKeyFails) {
  EXPECT_THROW(qvsign::SignScriptFolder(temp_ / "nowhere", out_, Keys()), std::runtime_error);
  qvsign::ScriptKeys publicOnly = Keys();
  // The text is a valid key but of the wrong kind, so signing must fail on what it holds and not
  // just on an empty field.
  publicOnly.privateKey = publicOnly.publicKey;
  EXPECT_THROW(qvsign::SignScriptFolder(source_, out_, publicOnly), std::runtime_error);
  qvsign::ScriptKeys shortKey = Keys();
  // Cuts the script key from 32 characters to 16. Like publicOnly this is a copy, so the shared
  // keys stay whole.
  shortKey.scriptKey.resize(16);
  EXPECT_THROW(qvsign::SignScriptFolder(source_, out_, shortKey), std::runtime_error);
}

}  // namespace

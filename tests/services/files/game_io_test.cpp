/*
 * Covers text files with byte order marks and the copying of folder trees. Writing puts a UTF-8
 * mark first and reading uses the mark to pick the decoding, so the tests compare raw bytes from
 * the support helpers with the text GameIO returns. The copy tests share one small source tree and
 * vary the pattern, the depth and the form of the paths. The last group plants symbolic links in
 * the destination and checks that writes through them never land outside it.
 */
#include "services/files/game_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using qvtest::ReadFile;
using qvtest::WriteFile;

class GameIOTest : public ::testing::Test {
 protected:
  qvtest::TempDir temp_;
};

TEST_F(GameIOTest, WriteFileStartsWithAByteOrderMarkAndReplaces) {
  const fs::path file = temp_ / "a.txt";
  qv::GameIO::WriteFile(file, "first version");
  // Six bytes with the mark, fewer than the first text, so leftovers of the old content would show
  // if the file were not truncated.
  qv::GameIO::WriteFile(file, "h\xC3\xA9");
  EXPECT_EQ(ReadFile(file), "\xEF\xBB\xBFh\xC3\xA9");
  EXPECT_EQ(qv::GameIO::ReadFile(file), "h\xC3\xA9");
  EXPECT_TRUE(qv::GameIO::FileExist(file));
}

TEST_F(GameIOTest, AppendFileOnlyExtendsAnExistingFile) {
  const fs::path missing = temp_ / "missing.txt";
  // Appending to a missing file does nothing: it neither throws nor creates the file.
  qv::GameIO::AppendFile(missing, "text");
  EXPECT_FALSE(fs::exists(missing));

  const fs::path file = temp_ / "log.txt";
  qv::GameIO::WriteFile(file, "one");
  qv::GameIO::AppendFile(file, ",two");
  // The mark stands once at the start, since appending adds the bare text.
  EXPECT_EQ(ReadFile(file), "\xEF\xBB\xBFone,two");
}

TEST_F(GameIOTest, MissingFilesReadEmptyAndFoldersAreNoFiles) {
  EXPECT_EQ(qv::GameIO::ReadFile(temp_ / "none.txt"), "");
  EXPECT_FALSE(qv::GameIO::FileExist(temp_ / "none.txt"));
  EXPECT_FALSE(qv::GameIO::FileExist(temp_.path()));
}

TEST_F(GameIOTest, ReadFileConvertsByTheByteOrderMark) {
  using namespace std::string_literals;
  // The s suffix keeps embedded zero bytes, where a plain literal would end at the first one. The
  // UTF-32 little-endian mark begins with the same two bytes as the UTF-16 one, so the longer mark
  // has to be tested first. Malformed units turn into a replacement character and do not fail the
  // read.
  const struct {
    const char* name;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"no mark", "plain \xC3\xA9", "plain \xC3\xA9"},
      {"utf-8 mark", "\xEF\xBB\xBFok", "ok"},
      {"utf-16 le", "\xFF\xFEh\0\xE9\0"s, "h\xC3\xA9"},
      {"utf-16 be", "\xFE\xFF\0h\0\xE9"s, "h\xC3\xA9"},
      {"utf-16 le pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
      {"utf-16 lone surrogate", "\xFF\xFE\x3D\xD8h\0"s, "\xEF\xBF\xBDh"},
      {"utf-16 odd length", "\xFF\xFEh\0x"s, "h\xEF\xBF\xBD"},
      {"utf-32 le", "\xFF\xFE\0\0\x00\xF6\x01\0"s, "\xF0\x9F\x98\x80"},
      {"utf-32 be", "\0\0\xFE\xFF\0\0\0h"s, "h"},
      {"utf-32 out of range", "\0\0\xFE\xFF\0\x11\0\0"s, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    WriteFile(temp_ / "t.txt", c.bytes);
    EXPECT_EQ(qv::GameIO::ReadFile(temp_ / "t.txt"), c.text) << c.name;
  }
}

TEST_F(GameIOTest, FaultsReachTheCaller) {
  // Missing parent folders are not created by WriteFile.
  EXPECT_THROW(qv::GameIO::WriteFile(temp_ / "no" / "such" / "dir.txt", "x"), fs::filesystem_error);
  // A folder in place of a file is an error, unlike a missing file, which reads as empty text.
  EXPECT_THROW(qv::GameIO::ReadFile(temp_.path()), fs::filesystem_error);
  EXPECT_THROW(qv::GameIO::AppendFile(temp_.path(), "x"), fs::filesystem_error);
  EXPECT_THROW(qv::GameIO::CopyDirectoryFiles(temp_ / "absent", temp_ / "out"), fs::filesystem_error);
  // A missing source must be noticed before the destination is created, or a failed copy would
  // leave an empty folder behind.
  EXPECT_FALSE(fs::exists(temp_ / "out"));
}

// Builds a source tree with two top-level files of different extensions, files one and two folders
// deep, and an empty folder, so that pattern, depth and folder creation can be told apart.
class CopyDirectoryFilesTest : public GameIOTest {
 protected:
  void SetUp() override {
    WriteFile(src_ / "a.txt", "a");
    WriteFile(src_ / "b.lua", "b");
    WriteFile(src_ / "sub" / "c.txt", "c");
    WriteFile(src_ / "sub" / "deep" / "d.txt", "d");
    fs::create_directories(src_ / "empty");
  }
  // The paths are built from the base class's temp_, which is constructed before these members.
  const fs::path src_ = temp_ / "src";
  const fs::path dst_ = temp_ / "dst";
};

TEST_F(CopyDirectoryFilesTest, TopLevelCopiesDirectFilesAndCreatesDirectFolders) {
  qv::GameIO::CopyDirectoryFiles(src_, dst_);
  EXPECT_EQ(ReadFile(dst_ / "a.txt"), "a");
  EXPECT_EQ(ReadFile(dst_ / "b.lua"), "b");
  EXPECT_TRUE(fs::is_directory(dst_ / "sub"));
  EXPECT_TRUE(fs::is_directory(dst_ / "empty"));
  // Without the recursive flag a direct subfolder is created but left empty: neither its files nor
  // its own subfolders follow.
  EXPECT_FALSE(fs::exists(dst_ / "sub" / "c.txt"));
  EXPECT_FALSE(fs::exists(dst_ / "sub" / "deep"));
}

TEST_F(CopyDirectoryFilesTest, AllCopiesTheWholeTreeWithThePattern) {
  // An existing target file is there beforehand to show that copying overwrites it.
  WriteFile(dst_ / "a.txt", "old");
  qv::GameIO::CopyDirectoryFiles(src_, dst_, "*.txt", true);
  EXPECT_EQ(ReadFile(dst_ / "a.txt"), "a");
  EXPECT_EQ(ReadFile(dst_ / "sub" / "c.txt"), "c");
  EXPECT_EQ(ReadFile(dst_ / "sub" / "deep" / "d.txt"), "d");
  // The pattern filters files but not folders, so b.lua is skipped while the empty folder is still
  // created.
  EXPECT_FALSE(fs::exists(dst_ / "b.lua"));
  EXPECT_TRUE(fs::is_directory(dst_ / "empty"));
}

TEST_F(CopyDirectoryFilesTest, PatternsMatchNamesWithStarsAndQuestionMarks) {
  const struct {
    const char* pattern;
    std::vector<std::string> copied;
  } cases[] = {
      {"*.*", {"a.txt", "b.lua"}}, {"*", {"a.txt", "b.lua"}}, {"?.lua", {"b.lua"}},
      {"a*", {"a.txt"}},           {"*.t?t", {"a.txt"}},      {"x*", {}},
  };
  // The case "x*" matches no file, yet the destination folder must still be created, because
  // iterating over a missing folder would throw.
  for (const auto& c : cases) {
    // Starts each pattern from nothing, so files copied for an earlier one are not counted.
    fs::remove_all(dst_);
    qv::GameIO::CopyDirectoryFiles(src_, dst_, c.pattern);
    std::vector<std::string> copied;
    for (const auto& entry : fs::directory_iterator(dst_)) {
      if (entry.is_regular_file()) copied.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, c.copied) << c.pattern;
  }
}

// Runs `body` with the temporary folder as the working folder.
template <class F>
void InFolder(const fs::path& folder, F&& body) {
  // The working folder belongs to the whole process, so the old one is kept and put back for the
  // tests that follow.
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  body();
  fs::current_path(previous);
}

TEST_F(CopyDirectoryFilesTest, TargetsFollowTheRelativePathEvenWhenTheSourceNameRecurs) {
  // The folder paths contain the source folder's own text again; only the leading folder maps.
  WriteFile(src_ / "src" / "x.txt", "x");
  WriteFile(src_ / "a" / "src" / "y.txt", "y");
  // Replacing the text "src" throughout "src/a/src/y.txt" would give "dst/a/dst/y.txt"; mapping
  // the leading folder alone gives "dst/a/src/y.txt".
  InFolder(temp_.path(), [] { qv::GameIO::CopyDirectoryFiles("src", "dst", "*.*", true); });
  EXPECT_EQ(ReadFile(dst_ / "src" / "x.txt"), "x");
  EXPECT_EQ(ReadFile(dst_ / "a" / "src" / "y.txt"), "y");
  EXPECT_FALSE(fs::exists(dst_ / "a" / "dst"));
}

TEST_F(CopyDirectoryFilesTest, SourcePathsWithDotsOrATrailingSlashWork) {
  // The source is spelled in a longer way than needed, so targets cannot be found by cutting a
  // fixed text off each entry's path unless both are brought to the same form.
  InFolder(temp_.path(), [] { qv::GameIO::CopyDirectoryFiles("./src/../src", "out", "*.*", true); });
  EXPECT_EQ(ReadFile(temp_ / "out" / "sub" / "deep" / "d.txt"), "d");
  qv::GameIO::CopyDirectoryFiles(src_.string() + "/", dst_.string() + "/", "*.*", true);
  EXPECT_EQ(ReadFile(dst_ / "sub" / "c.txt"), "c");
}

TEST_F(CopyDirectoryFilesTest, ADestinationInsideTheSourceIsCopiedOnce) {
  // The destination appears inside the tree being walked. If the walk picked it up as a source, it
  // would be copied into itself as backup/backup, and the recursion could feed on its own output.
  qv::GameIO::CopyDirectoryFiles(src_, src_ / "backup", "*.*", true);
  EXPECT_EQ(ReadFile(src_ / "backup" / "sub" / "c.txt"), "c");
  EXPECT_FALSE(fs::exists(src_ / "backup" / "backup"));
}

TEST_F(CopyDirectoryFilesTest, NothingIsWrittenThroughALinkOutOfTheDestination) {
  const fs::path outside = temp_ / "outside";
  fs::create_directories(outside);
  fs::create_directories(dst_);
  fs::create_directory_symlink(outside, dst_ / "sub");
  // This file link dangles, as outside is still empty, while the folder link above has an existing
  // target; both lead out of the destination.
  fs::create_symlink(outside / "a.txt", dst_ / "a.txt");
  EXPECT_THROW(qv::GameIO::CopyDirectoryFiles(src_, dst_, "*.*", true), fs::filesystem_error);
  EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(CopyDirectoryFilesTest, LinksWhoseTargetsDoNotExistAreResolvedToo) {
  // Each case plants links in the destination, named by their path there, before one copy.
  const fs::path outside = temp_ / "outside";
  // A plain existence test follows links and reports a dangling one as absent, yet writing to it
  // would create the target outside. The chain and the link through a folder show that resolving a
  // single step is not enough.
  const struct {
    const char* name;
    std::vector<std::pair<fs::path, fs::path>> links;  // link, target
  } cases[] = {
      {"a dangling link out", {{"a.txt", outside / "a.txt"}}},
      {"a relative dangling link out", {{"a.txt", "../outside/a.txt"}}},
      {"a chain of links ending out", {{"a.txt", "hop.txt"}, {"hop.txt", outside / "a.txt"}}},
      {"a dangling folder link out", {{"sub", outside / "sub"}}},
      {"a link through a folder link out", {{"a.txt", "far/a.txt"}, {"far", outside}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the tree deletes the links themselves and not what they point to, so outside is
    // cleared separately.
    fs::remove_all(dst_);
    fs::remove_all(outside);
    fs::create_directories(dst_);
    fs::create_directories(outside);
    // A relative target counts from the folder that holds the link, so "../outside/a.txt" in dst
    // leads to the outside folder beside it.
    for (const auto& [link, target] : c.links) fs::create_symlink(target, dst_ / link);
    EXPECT_THROW(qv::GameIO::CopyDirectoryFiles(src_, dst_, "*.*", true), fs::filesystem_error);
    EXPECT_TRUE(fs::is_empty(outside));
  }
}

TEST_F(CopyDirectoryFilesTest, LinksThatStayInsideTheDestinationAreWrittenThrough) {
  fs::create_directories(dst_ / "real");
  fs::create_symlink("real/a.txt", dst_ / "a.txt");  // dangling until the copy
  fs::create_directory_symlink("real", dst_ / "sub");
  qv::GameIO::CopyDirectoryFiles(src_, dst_, "*.*", true);
  EXPECT_EQ(ReadFile(dst_ / "real" / "a.txt"), "a");
  EXPECT_EQ(ReadFile(dst_ / "real" / "c.txt"), "c");
  // Since sub links to real, the files of the source's sub folder land in real, and the deeper
  // folder is created there as well.
  EXPECT_EQ(ReadFile(dst_ / "real" / "deep" / "d.txt"), "d");
}

}  // namespace

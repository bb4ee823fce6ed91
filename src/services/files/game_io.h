// Whole-file text reads and writes and a folder copy, for the scripts. All static; any thread
// may call them. Faults (a missing folder, no access, a target outside the destination folder)
// are thrown to the caller as std::filesystem::filesystem_error.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qv {

class GameIO {
 public:
  // Whether a regular file exists at `path`.
  static bool FileExist(const std::filesystem::path& path);
  // Creates or replaces the file: a UTF-8 byte-order mark, then `contents`.
  static void WriteFile(const std::filesystem::path& path, std::string_view contents);
  // Appends `content` (no mark) to an existing file; does nothing when there is none.
  static void AppendFile(const std::filesystem::path& path, std::string_view content);
  // The whole file as UTF-8 text, converted by its byte-order mark, the mark dropped; the empty
  // text when there is no such file.
  static std::string ReadFile(const std::filesystem::path& path);
  // Copies the files of `srcDir` whose names match `filePattern` ('*' and '?'; "*.*" takes
  // every file) into `dstDir` under the same relative paths, replacing existing files, and
  // creates the folders of `srcDir` there; only the top level unless `isAll`. Creates `dstDir`
  // when missing. Writes nothing outside `dstDir`, also through symbolic links.
  static void CopyDirectoryFiles(const std::filesystem::path& srcDir, const std::filesystem::path& dstDir,
                                 std::string_view filePattern = "*.*", bool isAll = false);
};

}  // namespace qv

// GameIO for scripts: whole-file texts and the folder copy, by path text.
#include <filesystem>
#include <string>

#include "engine/luart/lua_class.h"
#include "lua/bindings/services/services_bindings.h"
#include "services/files/game_io.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

// Turns path strings from scripts into host file calls, with one thin wrapper per call form. The
// single-file functions build the filesystem path here, while the copy functions hand their
// strings over as they are. The three copy forms share one script name and are told apart by
// argument count. No state is kept, and no error is caught here.
bool FileExist(const std::string& path) { return GameIO::FileExist(fs::path(path)); }
void WriteFile(const std::string& path, const std::string& contents) { GameIO::WriteFile(fs::path(path), contents); }
void AppendFile(const std::string& path, const std::string& content) { GameIO::AppendFile(fs::path(path), content); }
std::string ReadFile(const std::string& path) { return GameIO::ReadFile(fs::path(path)); }
void CopyAll(const std::string& srcDir, const std::string& dstDir) { GameIO::CopyDirectoryFiles(srcDir, dstDir); }
// The shorter copy forms omit filePattern or isAll, so GameIO decides what applies then.
void CopyMatching(const std::string& srcDir, const std::string& dstDir, const std::string& filePattern) {
  GameIO::CopyDirectoryFiles(srcDir, dstDir, filePattern);
}
void CopyDeep(const std::string& srcDir, const std::string& dstDir, const std::string& filePattern, bool isAll) {
  GameIO::CopyDirectoryFiles(srcDir, dstDir, filePattern, isAll);
}

}  // namespace

void Lua_GameIO::reg(lua_State* L) {
  engine::LuaClass<GameIO>(L, "GameIO")
      .Static<&FileExist>("FileExist")
      .Static<&WriteFile>("WriteFile")
      .Static<&AppendFile>("AppendFile")
      .Static<&ReadFile>("ReadFile")
      .Static<&CopyAll, &CopyMatching, &CopyDeep>("CopyDirectoryFiles");
}

}  // namespace qv

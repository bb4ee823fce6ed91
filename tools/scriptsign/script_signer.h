// Turns a folder of Lua sources into signed script files: every "x.lua" under the source
// folder becomes "x.lua.bytes" at the same relative path under the output folder, in the format
// of lua/signed_script.h. Equal sources and keys give byte-identical files. Any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/scriptsign/script_keys.h"

namespace qvsign {

struct SignedFile {
  std::filesystem::path relativePath;  // of the output file, e.g. "gamemain/main.lua.bytes"
  uint64_t size = 0;                   // bytes written
};

// Signs every ".lua" file below `sourceDir` (other files are passed over) into `outDir`,
// creating folders as needed and replacing files of the same name. Returns the files written,
// in path order. Throws std::runtime_error when the source folder is missing, a file cannot be
// read or written, or the keys cannot sign.
std::vector<SignedFile> SignScriptFolder(const std::filesystem::path& sourceDir, const std::filesystem::path& outDir,
                                         const ScriptKeys& keys);

}  // namespace qvsign

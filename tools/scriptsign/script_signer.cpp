/*
 * Parses the private key, lists the sources, then reads, signs and writes them one by one. A key
 * that does not parse stops the run before any folder is touched. Later failures also leave as
 * exceptions, and outputs already written stay on disk.
 */
#include "tools/scriptsign/script_signer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "lua/signed_script.h"
#include "services/crypto/game_security.h"

namespace qvsign {

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end sets only eofbit and failbit, so bad() singles out a real read error; an
  // empty file gives an empty vector.
  if (in.bad()) throw std::runtime_error("cannot read " + file.string());
  return bytes;
}

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk shows in the check below, as does a failed open.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Relative paths of the sources, sorted, gathered before anything is written so that an output
// folder inside the source folder is never walked.
std::vector<fs::path> LuaSources(const fs::path& sourceDir) {
  if (!fs::is_directory(sourceDir)) throw std::runtime_error(sourceDir.string() + " is not a folder");
  std::vector<fs::path> sources;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sourceDir)) {
    // Case-sensitive and last suffix only: "main.lua.bytes" and "MAIN.LUA" are both passed over.
    if (entry.is_regular_file() && entry.path().extension() == ".lua") {
      sources.push_back(entry.path().lexically_relative(sourceDir));
    }
  }
  // Directory iteration order is unspecified.
  std::sort(sources.begin(), sources.end());
  return sources;
}

}  // namespace

std::vector<SignedFile> SignScriptFolder(const fs::path& sourceDir, const fs::path& outDir, const ScriptKeys& keys) {
  std::optional<qv::RsaKey> signingKey = qv::GameSecurity::LoadRSAFromPrivateKey(keys.privateKey);
  if (!signingKey) throw std::runtime_error("the private key does not read");
  std::vector<SignedFile> written;
  for (const fs::path& source : LuaSources(sourceDir)) {
    const std::vector<uint8_t> file = qv::WriteSignedScript(ReadBytes(sourceDir / source), *signingKey, keys.scriptKey);
    fs::path relative = source;
    // Appends without a separator, where /= would add a folder level: "a/b.lua" becomes
    // "a/b.lua.bytes".
    relative += ".bytes";
    const fs::path target = outDir / relative;
    // Existing folders are no error; filesystem_error derives from std::runtime_error.
    fs::create_directories(target.parent_path());
    WriteBytes(target, file);
    written.push_back({relative, file.size()});
  }
  return written;
}

}  // namespace qvsign

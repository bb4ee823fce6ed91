/*
 * Reads files whole and replaces them whole, reporting failure by a false result and a message.
 * Reading learns the size first, so the limit is applied before memory is allocated. Writing goes
 * to a sibling ".part" file that takes the target's name only once its bytes are flushed.
 */
#include "engine/assets/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/stress/stress.h"

namespace engine::detail {

bool ReadInSlices(std::istream& in, char* out, size_t size, size_t slice) {
  // A slice of zero would never advance the loop. With size 10 and slice 4 the reads are 4, 4 and
  // 2 bytes.
  slice = std::max<size_t>(1, IoChunk(slice));
  for (size_t done = 0; done < size;) {
    const size_t n = std::min(slice, size - done);
    if (!in.read(out + done, static_cast<std::streamsize>(n))) return false;
    done += n;
  }
  return true;
}

bool ReadWholeFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out, std::string& error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot open \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  // The stream was opened at its end, so this position is the file size; it is negative on
  // failure.
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > maxBytes) {
    error = "\"" + path + "\" is unreadable or larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  out.resize(static_cast<size_t>(size));
  in.seekg(0);
  if (!ReadInSlices(in, reinterpret_cast<char*>(out.data()), static_cast<size_t>(size))) {
    error = "cannot read \"" + path + "\"";
    out.clear();
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  // An error here is not checked, because opening the temporary file then fails and reports it.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const fs::path temp = target.string() + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
        !out.flush()) {
      error = "cannot write \"" + temp.string() + "\"";
      fs::remove(temp, ec);
      return false;
    }
  }
  // The block above has closed the stream before the rename.
  fs::rename(temp, target, ec);
  if (ec) {
    // The message is built first because the removal overwrites `ec`.
    error = "cannot move \"" + temp.string() + "\" into place: " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace engine::detail

// Whole-file reads and atomic writes, for bundle files and the other files the client keeps. Errors are
// returned as text, never thrown. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::detail {

// Reads the file at `path` into `out`; false (with `error`) when it is missing, unreadable or
// larger than `maxBytes`.
bool ReadWholeFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out, std::string& error);

// Writes `bytes` to a temporary file next to `path` and renames it over `path`, so that readers
// never see a partial file. Creates the parent folders.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace engine::detail

// Whole-file reads and atomic writes, for bundle files and the other files the client keeps. Errors are
// returned as text, never thrown. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace engine::detail {

// Reads exactly `size` bytes of `in` into `out`, in read calls of at most `slice` bytes (fewer,
// a few bytes each, in the stress build); false when the stream ends or fails first.
bool ReadInSlices(std::istream& in, char* out, size_t size, size_t slice = size_t{1} << 30);

// Reads the file at `path` into `out`; false (with `error`) when it is missing, unreadable or
// larger than `maxBytes`.
bool ReadWholeFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out, std::string& error);

// Writes `bytes` to a temporary file next to `path` and renames it over `path`, so that readers
// never see a partial file. Creates the parent folders.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace engine::detail

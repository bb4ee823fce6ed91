/*
 * Builds asset paths and vets bundle names by their text alone, without touching the file system.
 */
#include "resources/res_paths.h"

namespace qv {

void ApplyResPathRule(std::string_view path, std::string_view folder, std::string& out) {
  if (path.find(folder) != std::string_view::npos || path.find("Assets/") != std::string_view::npos) {
    out.assign(path);
    return;
  }
  // Here `path` must not view into `out`, because this assignment overwrites the buffer before
  // `path` is appended.
  out.assign(folder);
  out.push_back('/');
  out.append(path);
}

std::string ApplyResPathRule(std::string_view path, std::string_view folder) {
  std::string out;
  ApplyResPathRule(path, folder, out);
  return out;
}

bool IsSafeBundleName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  size_t start = 0;
  for (;;) {
    const size_t end = name.find('/', start);
    const std::string_view segment = name.substr(start, end == std::string_view::npos ? name.npos : end - start);
    // "/ui", "ui/" and "a//b" each produce an empty segment and are refused here.
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace qv

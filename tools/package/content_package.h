// Turns a content source folder into the packaged content folder the client boots from (its
// streaming-assets folder): signed script bundles of the manifest "LuaPlugins", the bundles of
// the other manifests, the built-in resources with the two settings assets, and the build's
// scene list. The layout of a source folder is described in the README. Any thread.
#pragma once

#include <filesystem>
#include <string>

namespace qvpackage {

struct PackageResult {
  bool ok = false;
  std::string error;
  int bundles = 0;  // bundle files written, manifest bundles included
};

// Builds `outDir` from `sourceDir`, signing the scripts with the keys of `keysDir` (made there
// first when the folder has none). Files of an earlier package in `outDir` are replaced.
PackageResult PackageContent(const std::filesystem::path& sourceDir, const std::filesystem::path& outDir,
                             const std::filesystem::path& keysDir);

}  // namespace qvpackage

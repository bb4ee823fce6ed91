// Turns a content source folder into the packaged content folder the client boots from (its
// streaming-assets folder): signed script bundles of the manifest "LuaPlugins", the bundles of
// the other manifests, the built-in resources with the two settings assets, and the build's
// scene list. The layout of a source folder is described in the README. Any thread.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace qvpackage {

struct PackageResult {
  bool ok = false;
  std::string error;
  int bundles = 0;  // bundle files written, manifest bundles included
};

// Called with one line for each bundle file written ("MANIFEST/BUNDLE SIZE bytes").
using Progress = std::function<void(const std::string& line)>;

// Builds `outDir` from `sourceDir`, signing the scripts with the keys of `keysDir` (made there
// first when the folder has none). The source is checked first: every Lua file compiles, the
// plugin environment script "Resources/LuaEnv/plugin.txt" exists, every scene file listed
// exists, parses and names registered component types only, and the boot plugin its GameBoot
// names has a main script; a JSON syntax error names its line and column. The package is built
// beside `outDir` and then replaces it whole, so nothing of an earlier package lingers and a
// failed build leaves the earlier one; `outDir` must be missing, empty or an earlier package.
PackageResult PackageContent(const std::filesystem::path& sourceDir, const std::filesystem::path& outDir,
                             const std::filesystem::path& keysDir, const Progress& progress = {});

}  // namespace qvpackage

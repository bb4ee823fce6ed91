// qvpackage --source SRC --out OUT --keys KEYS: builds the packaged content folder OUT from the
// content source folder SRC (see the README), signing scripts with the keys in KEYS (made there
// when missing), with one line for each bundle written. Exit status: 0 done, 1 the source is
// wrong or the build failed (the reason on standard error), 2 a bad command line.
#include <cstdio>
#include <string>

#include "tools/cli/command_line.h"
#include "tools/package/content_package.h"

int main(int argc, char** argv) {
  std::string source, out, keys;
  CLI::App app("Builds a packaged content folder from a content source folder.", "qvpackage");
  qvcli::Describe(app);
  app.add_option("--source", source, "content source folder (content.json, scenes, scripts, bundles)")
      ->required()
      ->check(CLI::ExistingDirectory);
  app.add_option("--out", out, "packaged content folder to write")->required();
  app.add_option("--keys", keys, "folder of the script keys (made there when it has none)")->required();
  if (const std::optional<int> status = qvcli::Parse(app, argc, argv)) return *status;

  qvpackage::PackageResult result = qvpackage::PackageContent(
      source, out, keys, [](const std::string& line) { std::printf("qvpackage: %s\n", line.c_str()); });
  if (!result.ok) {
    std::fprintf(stderr, "qvpackage: %s\n", result.error.c_str());
    return 1;
  }
  std::printf("qvpackage: %d bundles into %s\n", result.bundles, out.c_str());
  return 0;
}

// qvpackage --source SRC --out OUT --keys KEYS: builds the packaged content folder OUT from the
// content source folder SRC (see the README), signing scripts with the keys in KEYS (made there
// when missing). Exit status: 0 done, 1 the build failed, 2 a bad command line.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/package/content_package.h"

int main(int argc, char** argv) {
  std::string source, out, keys;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--source") == 0) source = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    else if (std::strcmp(argv[i], "--keys") == 0) keys = argv[i + 1];
  }
  if (source.empty() || out.empty() || keys.empty() || argc != 7) {
    std::fprintf(stderr, "usage: qvpackage --source SRC --out OUT --keys KEYS\n");
    return 2;
  }
  qvpackage::PackageResult result = qvpackage::PackageContent(source, out, keys);
  if (!result.ok) {
    std::fprintf(stderr, "qvpackage: %s\n", result.error.c_str());
    return 1;
  }
  std::printf("qvpackage: %d bundles into %s\n", result.bundles, out.c_str());
  return 0;
}

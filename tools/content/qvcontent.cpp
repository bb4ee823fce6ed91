// qvcontent: the content builder's command line (see tools/README.md).
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/content/content_builder.h"

namespace {

constexpr const char* kUsage =
    "usage: qvcontent bundles --source DIR --out DIR [--manifest NAME] [--store]\n"
    "                         [--depends BUNDLE=DEP[,DEP...]]... BUNDLE=FOLDER...\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "qvcontent: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

std::vector<std::string> SplitList(std::string_view text) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    std::string_view item = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    if (!item.empty()) items.emplace_back(item);
    if (comma == std::string_view::npos) return items;
    start = comma + 1;
  }
}

// "KEY=VALUE" split at the first "="; false when either side is empty.
bool SplitPair(std::string_view arg, std::string& key, std::string& value) {
  size_t eq = arg.find('=');
  if (eq == std::string_view::npos || eq == 0 || eq + 1 == arg.size()) return false;
  key = arg.substr(0, eq);
  value = arg.substr(eq + 1);
  return true;
}

int Bundles(const std::vector<std::string>& args) {
  qvcontent::BuildPlan plan;
  std::map<std::string, std::vector<std::string>> depends;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string text, key;
    if (a == "--source") {
      if (!value(text)) return Usage("--source needs a folder");
      plan.sourceRoot = text;
    } else if (a == "--out") {
      if (!value(text)) return Usage("--out needs a folder");
      plan.outputDir = text;
    } else if (a == "--manifest") {
      if (!value(plan.manifestName)) return Usage("--manifest needs a name");
    } else if (a == "--store") {
      plan.compress = false;
    } else if (a == "--depends") {
      if (!value(text) || !SplitPair(text, key, text)) return Usage("--depends needs BUNDLE=DEP[,DEP...]");
      auto& list = depends[key];
      for (auto& dep : SplitList(text)) list.push_back(std::move(dep));
    } else if (a.starts_with("--")) {
      return Usage("unknown option " + a);
    } else {
      qvcontent::BundlePlan bundle;
      if (!SplitPair(a, bundle.name, bundle.folder)) return Usage("expected BUNDLE=FOLDER, got " + a);
      plan.bundles.push_back(std::move(bundle));
    }
  }
  if (plan.sourceRoot.empty() || plan.outputDir.empty()) return Usage("--source and --out are required");
  if (plan.bundles.empty()) return Usage("no bundles given");
  for (auto& [name, deps] : depends) {
    auto it = std::find_if(plan.bundles.begin(), plan.bundles.end(), [&](const auto& b) { return b.name == name; });
    if (it == plan.bundles.end()) return Usage("--depends names unknown bundle " + name);
    it->dependencies = std::move(deps);
  }

  qvcontent::BuildResult result = qvcontent::BuildContent(plan);
  if (!result.ok) {
    std::fprintf(stderr, "qvcontent: %s\n", result.error.c_str());
    return 1;
  }
  auto print = [](const qvcontent::BuiltBundle& b) {
    std::printf("%s %s %llu\n", b.name.c_str(), b.hash.ToString().c_str(), static_cast<unsigned long long>(b.size));
  };
  for (const auto& b : result.bundles) print(b);
  if (!plan.manifestName.empty()) print(result.manifest);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no command");
  std::vector<std::string> args(argv + 2, argv + argc);
  if (std::string_view(argv[1]) == "bundles") return Bundles(args);
  return Usage(std::string("unknown command ") + argv[1]);
}

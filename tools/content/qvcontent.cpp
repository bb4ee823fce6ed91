// qvcontent: the content builder's command line (see tools/README.md).
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/cli/command_line.h"
#include "tools/content/content_builder.h"

namespace {

// A bad command line found after parsing (a malformed pair, an unknown bundle).
int Usage(const std::string& problem) {
  std::fprintf(stderr, "qvcontent: %s\nRun with --help for more information.\n", problem.c_str());
  return qvcli::kBadCommandLine;
}

// Splits at commas and drops empty items: "a,,b" gives "a" and "b". The last item is the one with
// no comma after it, so the loop returns there.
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
  // Refuses "=x", where eq is 0, and "x=", where eq + 1 is the size. A later "=" stays in the
  // value: "a=b=c" gives "a" and "b=c".
  if (eq == std::string_view::npos || eq == 0 || eq + 1 == arg.size()) return false;
  key = arg.substr(0, eq);
  value = arg.substr(eq + 1);
  return true;
}

// What the options write into during parsing. It must outlive the parse, since AddBundlesCommand
// binds the options to its fields by reference.
struct BundlesArguments {
  qvcontent::BuildPlan plan;
  std::vector<std::string> depends;  // BUNDLE=DEP[,DEP...]
  std::vector<std::string> bundles;  // BUNDLE=FOLDER
};

void AddBundlesCommand(CLI::App& app, BundlesArguments& args) {
  CLI::App* bundles = app.add_subcommand("bundles", "builds asset bundles (and their manifest) from source folders");
  bundles->add_option("--source", args.plan.sourceRoot, "folder the asset paths are relative to")
      ->required()
      ->check(CLI::ExistingDirectory);
  bundles->add_option("--out", args.plan.outputDir, "folder for the bundle files")->required();
  bundles->add_option("--manifest", args.plan.manifestName, "also write the manifest bundle NAME");
  // compress starts out true, so this flag has to clear a value rather than set one, which the
  // callback does.
  bundles->add_flag_callback(
      "--store", [&args] { args.plan.compress = false; }, "keep payloads uncompressed");
  // One pair an occurrence: the bundle list that follows is no dependency.
  bundles->add_option("--depends", args.depends, "dependencies of a bundle, BUNDLE=DEP[,DEP...]")
      ->allow_extra_args(false);
  bundles->add_option("bundles", args.bundles, "BUNDLE=FOLDER, one a bundle")->required();
}

// Turns the raw pairs into plan entries, builds them and reports. Malformed pairs and unknown
// bundles give status 2 before anything is built; a failed build gives 1.
int Bundles(BundlesArguments& args) {
  qvcontent::BuildPlan& plan = args.plan;
  for (const std::string& pair : args.bundles) {
    qvcontent::BundlePlan bundle;
    if (!SplitPair(pair, bundle.name, bundle.folder)) return Usage("expected BUNDLE=FOLDER, got " + pair);
    plan.bundles.push_back(std::move(bundle));
  }
  std::map<std::string, std::vector<std::string>> depends;
  for (const std::string& pair : args.depends) {
    std::string key, list;
    if (!SplitPair(pair, key, list)) return Usage("--depends needs BUNDLE=DEP[,DEP...], got " + pair);
    // Repeated --depends options for one bundle add up: a=b followed by a=c,d gives a the list b,
    // c, d.
    for (auto& dep : SplitList(list)) depends[key].push_back(std::move(dep));
  }
  for (auto& [name, deps] : depends) {
    // Compares the names as typed; whether each dependency exists is left to BuildContent.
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
    // uint64_t is not unsigned long long on every platform, so the cast makes the argument fit
    // %llu.
    std::printf("%s %s %llu\n", b.name.c_str(), b.hash.ToString().c_str(), static_cast<unsigned long long>(b.size));
  };
  // Printed only after the whole build succeeded, so a failed one lists no bundles on standard
  // output. The manifest comes last.
  for (const auto& b : result.bundles) print(b);
  if (!plan.manifestName.empty()) print(result.manifest);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Builds asset bundles in the engine's bundle format.", "qvcontent");
  qvcli::Describe(app);
  BundlesArguments bundles;
  AddBundlesCommand(app, bundles);
  if (const std::optional<int> status = qvcli::ParseCommand(app, argc, argv)) return *status;
  // ParseCommand insists on a command and "bundles" is the only one added, so reaching this line
  // means it was given.
  return Bundles(bundles);
}

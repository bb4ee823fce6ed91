// qvsign: key generation and script signing on the command line (see tools/scriptsign/README.md).
#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/scriptsign/script_keys.h"
#include "tools/scriptsign/script_signer.h"

namespace {

constexpr const char* kUsage =
    "usage: qvsign keys --out DIR\n"
    "       qvsign sign --keys DIR --source DIR --out DIR\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "qvsign: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// Reads "--name value" pairs, each of the `allowed` names at most once; false (with `problem`
// set) for anything else or a name without a value.
bool ParseOptions(const std::vector<std::string>& args, const std::vector<std::string_view>& allowed,
                  std::map<std::string, std::string>& options, std::string& problem) {
  for (size_t i = 0; i < args.size(); i += 2) {
    const std::string& name = args[i];
    if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
      problem = "unknown argument " + name;
      return false;
    }
    if (i + 1 >= args.size()) {
      problem = name + " needs a folder";
      return false;
    }
    if (!options.emplace(name, args[i + 1]).second) {
      problem = name + " is given twice";
      return false;
    }
  }
  for (std::string_view name : allowed) {
    if (!options.contains(std::string(name))) {
      problem = std::string(name) + " is required";
      return false;
    }
  }
  return true;
}

int Keys(const std::map<std::string, std::string>& options) {
  const std::string& folder = options.at("--out");
  qvsign::WriteKeyFolder(folder, qvsign::GenerateScriptKeys());
  // Only the file names: the keys themselves are never printed.
  for (const char* name : {qvsign::kPrivateKeyFile, qvsign::kPublicKeyFile, qvsign::kScriptKeyFile}) {
    std::printf("%s/%s\n", folder.c_str(), name);
  }
  return 0;
}

int Sign(const std::map<std::string, std::string>& options) {
  const qvsign::ScriptKeys keys = qvsign::ReadKeyFolder(options.at("--keys"));
  for (const qvsign::SignedFile& file : qvsign::SignScriptFolder(options.at("--source"), options.at("--out"), keys)) {
    std::printf("%s %llu\n", file.relativePath.generic_string().c_str(), static_cast<unsigned long long>(file.size));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no command");
  const std::string_view command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  std::map<std::string, std::string> options;
  std::string problem;
  try {
    if (command == "keys") {
      return ParseOptions(args, {"--out"}, options, problem) ? Keys(options) : Usage(problem);
    }
    if (command == "sign") {
      return ParseOptions(args, {"--keys", "--source", "--out"}, options, problem) ? Sign(options) : Usage(problem);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qvsign: %s\n", e.what());
    return 1;
  }
  return Usage("unknown command " + std::string(command));
}

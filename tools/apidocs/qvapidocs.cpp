// qvapidocs --out DIR | --check DIR: writes the script API reference of the program's binding
// lists into DIR (api.md and lua/*.lua, see api_reference.h), or checks that DIR holds exactly
// that reference. Exit status: 0 done (or up to date), 1 a registration failed, a file could not
// be written or DIR differs (each file named on standard error), 2 a bad command line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "tools/apidocs/api_reference.h"
#include "tools/cli/command_line.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The reference's files that DIR holds now (api.md and lua/*.lua), relative to DIR.
std::vector<std::string> ExistingFiles(const fs::path& dir) {
  std::vector<std::string> out;
  if (fs::is_regular_file(dir / "api.md")) out.push_back("api.md");
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir / "lua", ec))
    if (e.is_regular_file() && e.path().extension() == ".lua") out.push_back("lua/" + e.path().filename().string());
  return out;
}

int Check(const qvapidocs::Reference& reference, const fs::path& dir) {
  std::vector<std::string> faults;
  for (const auto& [name, text] : reference.files) {
    if (!fs::is_regular_file(dir / name)) {
      faults.push_back(name + " is missing");
    } else if (ReadText(dir / name) != text) {
      faults.push_back(name + " differs from what the registrations give");
    }
  }
  for (const std::string& name : ExistingFiles(dir))
    if (reference.files.count(name) == 0) faults.push_back(name + " describes no binding list");
  for (const std::string& fault : faults)
    std::fprintf(stderr, "qvapidocs: %s/%s\n", dir.string().c_str(), fault.c_str());
  if (faults.empty()) return 0;
  std::fprintf(stderr,
               "qvapidocs: the script API reference is out of date with the class registrations; "
               "regenerate it with ./x docs and commit docs/\n");
  return 1;
}

int Write(const qvapidocs::Reference& reference, const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir / "lua", ec);
  for (const std::string& name : ExistingFiles(dir))
    if (reference.files.count(name) == 0) fs::remove(dir / name, ec);
  for (const auto& [name, text] : reference.files) {
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      std::fprintf(stderr, "qvapidocs: cannot write %s\n", (dir / name).string().c_str());
      return 1;
    }
  }
  std::printf("qvapidocs: %zu files into %s\n", reference.files.size(), dir.string().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, check;
  CLI::App app("Writes (or checks) the script API reference of the bound classes.", "qvapidocs");
  qvcli::Describe(app);
  CLI::Option* outOption = app.add_option("--out", out, "folder to write api.md and lua/*.lua into");
  app.add_option("--check", check, "folder whose reference must equal the generated one")
      ->check(CLI::ExistingDirectory)
      ->excludes(outOption);
  app.require_option(1);
  if (const std::optional<int> status = qvcli::Parse(app, argc, argv)) return *status;

  auto engine = std::make_unique<engine::Engine>();
  const qvapidocs::Reference reference = qvapidocs::GenerateReference(qvapidocs::ProgramLists());
  if (!reference.error.empty()) {
    std::fprintf(stderr, "qvapidocs: %s\n", reference.error.c_str());
    return 1;
  }
  return check.empty() ? Write(reference, out) : Check(reference, check);
}

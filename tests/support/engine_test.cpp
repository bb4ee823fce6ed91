/*
 * Implements the fixture's temporary folder, file helpers and engine setup. The folder comes
 * first, the engine options point into it, and the engine is torn down before the folder is
 * deleted.
 */
#include "support/engine_test.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

namespace qvtest {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The counter keeps names apart within one process, the random number between processes running
  // at once.
  path_ = std::filesystem::temp_directory_path() /
          ("qvtest-" + std::to_string(rd()) + "-" + std::to_string(counter.fetch_add(1)));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that can't be opened reads as an empty string, not as an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

engine::EngineOptions OptionsIn(const std::filesystem::path& root) {
  engine::EngineOptions o;
  o.app.persistentDataPath = (root / "persistent").string();
  o.app.streamingAssetsPath = (root / "streaming").string();
  o.app.temporaryCachePath = (root / "cache").string();
  o.app.dataPath = (root / "data").string();
  for (const auto& p : {o.app.persistentDataPath, o.app.streamingAssetsPath, o.app.temporaryCachePath, o.app.dataPath})
    std::filesystem::create_directories(p);
  return o;
}

EngineTest::EngineTest() : engine_(std::make_unique<engine::Engine>(OptionsIn(temp_.path()))) {}

// Ends the engine while its folders and the log recorder still exist.
EngineTest::~EngineTest() { engine_.reset(); }

}  // namespace qvtest

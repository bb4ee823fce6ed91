// An engine for a benchmark whose application folders (streaming assets, persistent data) live
// in a fresh temporary folder, removed with everything in it after the engine has gone.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/engine.h"

namespace qvbench {

class TempEngine {
 public:
  // `name` tells the folders of one run apart (the process id is added).
  explicit TempEngine(const std::string& name)
      : root_(std::filesystem::temp_directory_path() / ("qvbench-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(root_);
    engine::EngineOptions options;
    options.app.streamingAssetsPath = (root_ / "streaming").string();
    options.app.persistentDataPath = (root_ / "persistent").string();
    std::filesystem::create_directories(options.app.streamingAssetsPath);
    engine_ = std::make_unique<engine::Engine>(std::move(options));
  }
  ~TempEngine() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempEngine(const TempEngine&) = delete;
  TempEngine& operator=(const TempEngine&) = delete;

  engine::Engine& engine() { return *engine_; }
  // Writes a file (a packaged bundle) into the streaming-assets folder.
  void SaveStreaming(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(root_ / "streaming" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path root_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace qvbench

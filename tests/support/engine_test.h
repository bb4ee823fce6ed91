// Shared fixtures: a fresh engine on a manual clock per test, with its application folders in
// a temporary directory that is removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace qvtest {

// A temporary directory, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

// Engine options whose folders (persistent data, streaming assets, cache) live under `root`.
engine::EngineOptions OptionsIn(const std::filesystem::path& root);

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  engine::Engine& engine() { return *engine_; }
  // Runs `frames` frames of `seconds` each on the manual clock.
  void Frames(int frames = 1, double seconds = 1.0 / 60.0) { engine_->StepFrames(frames, seconds); }

  TempDir temp_;
  engine::LogRecorder log_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace qvtest

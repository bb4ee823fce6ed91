// The asynchronous bundle and asset loads of one engine, advanced by a pump once per frame
// within a byte budget, so that large loads spread over frames instead of stalling one. A job
// queued in frame N starts at the earliest in frame N + 1. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"

namespace engine {

class Engine;

class AssetLoadQueue {
 public:
  static constexpr size_t kDefaultBytesPerFrame = 32u << 20;

  explicit AssetLoadQueue(Engine& engine);
  ~AssetLoadQueue();
  AssetLoadQueue(const AssetLoadQueue&) = delete;
  AssetLoadQueue& operator=(const AssetLoadQueue&) = delete;

  // The queue of the current engine.
  static AssetLoadQueue& Current();

  // Bytes read or decoded per frame at most; every frame advances at least one job.
  size_t bytesPerFrame() const { return bytes_per_frame_; }
  void set_bytesPerFrame(size_t bytes) { bytes_per_frame_ = bytes == 0 ? 1 : bytes; }

  void LoadBundleFile(std::string path, std::shared_ptr<AssetBundleCreateRequest> op);
  void LoadBundleMemory(std::vector<uint8_t> bytes, std::shared_ptr<AssetBundleCreateRequest> op);
  void LoadAsset(AssetBundle& bundle, std::string path, const AssetType& type, std::shared_ptr<AssetBundleRequest> op);

 private:
  struct BundleJob {
    int queuedFrame;
    std::shared_ptr<AssetBundleCreateRequest> op;
    std::string path;  // empty for a bundle in memory
    std::ifstream file;
    uint64_t size = 0;
    uint64_t read = 0;
    bool opened = false;
    bool failed = false;
    std::vector<uint8_t> bytes;
  };
  struct AssetJob {
    int queuedFrame;
    std::shared_ptr<AssetBundleRequest> op;
    Ref<AssetBundle> bundle;
    std::string path;
    const AssetType* type;
  };

  void Pump();
  // Reads up to `budget` bytes of the job; true once the job is finished.
  bool Advance(BundleJob& job, size_t& budget);
  static void Finish(BundleJob& job);

  Engine& engine_;
  int pump_;
  size_t bytes_per_frame_ = kDefaultBytesPerFrame;
  std::deque<BundleJob> bundles_;
  std::deque<AssetJob> assets_;
};

}  // namespace engine

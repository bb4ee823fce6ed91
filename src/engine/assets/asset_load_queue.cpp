/*
 * Spreads bundle and asset loads over frames. The load calls only append a job stamped with the
 * current frame number; the pump registered with the engine does the work, in queue order. A
 * bundle job is read slice by slice and opened once its bytes are complete, while an asset job is
 * decoded whole in one go. The two queues each start a frame with the full byte budget, and
 * results reach the caller through the request object shared with the job.
 */
#include "engine/assets/asset_load_queue.h"

#include <algorithm>

#include "engine/assets/file_io.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

AssetLoadQueue::AssetLoadQueue(Engine& engine) : engine_(engine), pump_(engine.AddPump([this] { Pump(); })) {}

// The registered pump captures `this`, so it has to go before the queue does.
AssetLoadQueue::~AssetLoadQueue() { engine_.RemovePump(pump_); }

AssetLoadQueue& AssetLoadQueue::Current() { return Engine::Current().Module<AssetLoadQueue>(); }

void AssetLoadQueue::LoadBundleFile(std::string path, std::shared_ptr<AssetBundleCreateRequest> op) {
  BundleJob& job = bundles_.emplace_back();
  job.queuedFrame = engine_.frameCount();
  job.op = std::move(op);
  job.path = std::move(path);
}

// The job counts as opened and fully read, so Advance takes an empty slice, never touches the file
// stream and finishes without using budget.
void AssetLoadQueue::LoadBundleMemory(std::vector<uint8_t> bytes, std::shared_ptr<AssetBundleCreateRequest> op) {
  BundleJob& job = bundles_.emplace_back();
  job.queuedFrame = engine_.frameCount();
  job.op = std::move(op);
  job.opened = true;
  job.size = job.read = bytes.size();
  job.bytes = std::move(bytes);
}

void AssetLoadQueue::LoadAsset(AssetBundle& bundle, std::string path, const AssetType& type,
                               std::shared_ptr<AssetBundleRequest> op) {
  assets_.push_back(AssetJob{engine_.frameCount(), std::move(op), &bundle, std::move(path), &type});
}

bool AssetLoadQueue::Advance(BundleJob& job, size_t& budget) {
  if (!job.opened) {
    job.opened = true;
    // Opening at the end lets tellg give the file size; the seek back to 0 below is needed before
    // reading.
    job.file.open(job.path, std::ios::binary | std::ios::ate);
    const std::streamoff size = job.file ? static_cast<std::streamoff>(job.file.tellg()) : -1;
    if (size < 0 || static_cast<uint64_t>(size) > BundleLimits::kMaxBundleBytes) {
      Debug::LogError("Failed to load asset bundle: cannot read \"" + job.path +
                      "\" (missing, unreadable or too large)");
      job.failed = true;
      return true;
    }
    job.size = static_cast<uint64_t>(size);
    job.file.seekg(0);
    job.bytes.resize(static_cast<size_t>(job.size));
  }
  // With the default budget of 32 MiB, a 40 MiB file reads 32 MiB in its first frame and reports
  // 0.8, then reads 8 MiB in the next and leaves 24 MiB to the jobs behind it.
  const uint64_t slice = std::min<uint64_t>(budget, job.size - job.read);
  if (slice > 0 && !detail::ReadInSlices(job.file, reinterpret_cast<char*>(job.bytes.data() + job.read),
                                         static_cast<size_t>(slice))) {
    Debug::LogError("Failed to load asset bundle: cannot read \"" + job.path + "\"");
    job.failed = true;
    return true;
  }
  job.read += slice;
  budget -= static_cast<size_t>(slice);
  if (job.read < job.size) {
    job.op->SetProgress(static_cast<float>(static_cast<double>(job.read) / static_cast<double>(job.size)));
    return false;
  }
  return true;
}

void AssetLoadQueue::Finish(BundleJob& job) {
  AssetBundle* bundle = nullptr;
  if (!job.failed)
    bundle = AssetBundle::Open(std::move(job.bytes), job.path.empty() ? "from memory" : "\"" + job.path + "\"");
  job.op->Complete(bundle);
}

void AssetLoadQueue::Pump() {
  const int frame = engine_.frameCount();
  size_t budget = bytes_per_frame_;
  // Jobs queued during this pump (by completion callbacks) sit behind every older one.
  while (!bundles_.empty() && bundles_.front().queuedFrame < frame && budget > 0) {
    if (!Advance(bundles_.front(), budget)) break;
    // The job leaves the queue before Finish, because a completion callback may append to the same
    // deque.
    BundleJob job = std::move(bundles_.front());
    bundles_.pop_front();
    Finish(job);
  }
  budget = bytes_per_frame_;
  while (!assets_.empty() && assets_.front().queuedFrame < frame && budget > 0) {
    AssetJob job = std::move(assets_.front());
    assets_.pop_front();
    Object* asset = nullptr;
    // A bundle reference that gives null, or a path the bundle lacks, completes the request with
    // null and costs no budget.
    if (AssetBundle* bundle = job.bundle.get()) {
      if (const BundleEntry* entry = bundle->image_->Find(job.path)) {
        // An asset larger than what is left is still decoded whole; the subtraction stops at zero
        // instead of wrapping, which ends the loop for this frame.
        budget -= static_cast<size_t>(std::min<uint64_t>(budget, entry->rawSize));
        asset = bundle->LoadEntry(bundle->image_->IndexOf(*entry), *job.type);
      }
    }
    job.op->Complete(asset);
  }
}

}  // namespace engine

// Bundle loading throughput: loading a bundle file and all of its assets, against reading the
// same file, checking its CRC-32 and inflating its compressed payloads directly with libdeflate
// (the floor any loader of this format has to pay), the two in turns. Figures are bytes of
// assets per second.
//
// Two mixes of 64 assets of 512 KiB: "text" (scripts and tables: words that deflate about 5:1)
// and "mixed", the shape of a game bundle: half text, half sound and video clips whose bytes are
// compressed already (random here), which the writer stores as they are. Textures are left out:
// their load is the PNG/JPG decode into pixels, a cost of the image codec, not of the bundle.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/assets/asset_bundle.h"
#include "engine/core/engine.h"
#include "support/alternating.h"
#include "tools/content/asset_sources.h"
#include "tools/content/content_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kAssets = 64;
constexpr size_t kAssetBytes = 512 * 1024;

// Text-like content: random words from a small vocabulary.
std::vector<uint8_t> Words(std::mt19937& rng, size_t size) {
  static const char* kVocabulary[] = {"sprite", "atlas", "button", "panel", "the", "of", "local", "function",
                                      "return", "end",   "value",  "index", "0.5", "1",  "true",  "nil"};
  std::vector<uint8_t> out;
  out.reserve(size + 16);
  while (out.size() < size) {
    const char* w = kVocabulary[rng() % std::size(kVocabulary)];
    out.insert(out.end(), w, w + std::strlen(w));
    out.push_back(rng() % 8 == 0 ? '\n' : ' ');
  }
  out.resize(size);
  return out;
}

std::vector<uint8_t> Noise(std::mt19937& rng, size_t size) {
  std::vector<uint8_t> out(size);
  for (uint8_t& b : out) b = static_cast<uint8_t>(rng());
  return out;
}

struct Fixture {
  explicit Fixture(bool mixed) {
    path = fs::temp_directory_path() / ("qvbench-bundle-" + std::to_string(::getpid()) + (mixed ? "-mixed" : "-text"));
    std::mt19937 rng(7);
    std::vector<engine::BundleAssetSource> assets;
    for (int i = 0; i < kAssets; ++i) {
      const std::string n = std::to_string(i);
      if (!mixed || i % 2 == 0) {
        assets.push_back(qvcontent::MakeAsset("Assets/Game/Data/t" + n + ".txt", Words(rng, kAssetBytes)));
      } else {
        const char* ext = i % 4 == 1 ? ".ogg" : ".mp4";
        assets.push_back(qvcontent::MakeAsset("Assets/Game/Media/m" + n + ext, Noise(rng, kAssetBytes)));
      }
    }
    std::vector<uint8_t> bytes = qvcontent::BuildBundle("bench", std::move(assets));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::string error;
    index = engine::BundleImage::Parse(std::move(bytes), error);
  }
  ~Fixture() { fs::remove(path); }
  fs::path path;
  std::shared_ptr<const engine::BundleImage> index;
};

// The floor: the file read, its checksum computed, every payload inflated or copied.
size_t ReadFileAndInflateDirectly(const Fixture& f, libdeflate_decompressor* d) {
  std::ifstream in(f.path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> file(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()));
  benchmark::DoNotOptimize(libdeflate_crc32(0, file.data() + 32, file.size() - 32));
  const size_t payloadStart = file.size() - f.index->entries().back().offset - f.index->entries().back().storedSize;
  size_t total = 0;
  for (const auto& entry : f.index->entries()) {
    const uint8_t* stored = file.data() + payloadStart + entry.offset;
    std::vector<uint8_t> out(entry.rawSize);
    if (entry.codec == engine::PayloadCodec::Stored) {
      std::memcpy(out.data(), stored, out.size());
    } else {
      libdeflate_zlib_decompress(d, stored, entry.storedSize, out.data(), out.size(), nullptr);
    }
    total += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  return total;
}

void BM_BundleLoadAllAssets(benchmark::State& state) {
  const Fixture f(state.range(0) != 0);
  engine::Engine e;
  const std::string path = f.path.string();
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  size_t stored = 0;
  for (const auto& entry : f.index->entries()) stored += entry.codec == engine::PayloadCodec::Stored ? 1 : 0;
  state.SetLabel(std::string(state.range(0) != 0 ? "mixed" : "text") + ", " + std::to_string(stored) + " of " +
                 std::to_string(kAssets) + " stored as they are");
  qvbench::Alternate(state,
                     {{"bundle",
                       [&](int64_t) {
                         engine::AssetBundle* b = engine::AssetBundle::LoadFromFile(path);
                         benchmark::DoNotOptimize(b->LoadAllAssets().size());
                         b->Unload(true);
                       },
                       [&] { e.Step(); }},  // releases the destroyed assets
                      {"floor", [&](int64_t) { benchmark::DoNotOptimize(ReadFileAndInflateDirectly(f, d)); }}},
                     1);
  libdeflate_free_decompressor(d);
  const double bytes = static_cast<double>(kAssets) * static_cast<double>(kAssetBytes);
  state.counters["bundle_GBps"] = bytes / state.counters["bundle_ns"].value;
  state.counters["floor_GBps"] = bytes / state.counters["floor_ns"].value;
}
BENCHMARK(BM_BundleLoadAllAssets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

}  // namespace

BENCHMARK_MAIN();

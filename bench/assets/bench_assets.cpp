// Bundle loading throughput: loading a bundle file and all of its assets, against reading the
// same file and inflating its payloads with zlib directly (the floor any loader has to pay).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/assets/asset_bundle.h"
#include "engine/core/engine.h"
#include "tools/content/asset_sources.h"
#include "tools/content/content_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kAssets = 64;
constexpr size_t kAssetBytes = 512 * 1024;

// Text-like content: random words from a small vocabulary, which deflates about 3:1.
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

struct Fixture {
  Fixture() {
    path = fs::temp_directory_path() / ("qvbench-bundle-" + std::to_string(::getpid()));
    std::mt19937 rng(7);
    std::vector<engine::BundleAssetSource> assets;
    for (int i = 0; i < kAssets; ++i)
      assets.push_back(
          qvcontent::MakeAsset("Assets/Game/Data/t" + std::to_string(i) + ".txt", Words(rng, kAssetBytes)));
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

Fixture& Bundle() {
  static Fixture f;
  return f;
}

void BM_BundleLoadAllAssets(benchmark::State& state) {
  engine::Engine e;
  const std::string path = Bundle().path.string();
  for (auto _ : state) {
    engine::AssetBundle* b = engine::AssetBundle::LoadFromFile(path);
    benchmark::DoNotOptimize(b->LoadAllAssets().size());
    b->Unload(true);
    e.Step();  // releases the destroyed assets
  }
  state.SetBytesProcessed(state.iterations() * kAssets * static_cast<int64_t>(kAssetBytes));
}
BENCHMARK(BM_BundleLoadAllAssets)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadFileAndInflateDirectly(benchmark::State& state) {
  const Fixture& f = Bundle();
  const size_t payloadStart =
      f.index->bytes().size() - f.index->entries().back().offset - f.index->entries().back().storedSize;
  for (auto _ : state) {
    std::ifstream in(f.path, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> file(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()));
    size_t total = 0;
    for (const auto& entry : f.index->entries()) {
      std::vector<uint8_t> out(entry.rawSize);
      uLongf produced = static_cast<uLongf>(out.size());
      uLong consumed = static_cast<uLong>(entry.storedSize);
      uncompress2(out.data(), &produced, file.data() + payloadStart + entry.offset, &consumed);
      total += produced;
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * kAssets * static_cast<int64_t>(kAssetBytes));
}
BENCHMARK(BM_ReadFileAndInflateDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

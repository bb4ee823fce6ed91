// The fixture of the media tests: a fresh engine with the media asset kinds registered, WAV
// files written byte by byte, and bundles of real source files packed by the content builder
// and loaded from the packaged copy.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/facades.h"
#include "engine/media/media_assets.h"
#include "resources/game_res_loader.h"
#include "support/engine_test.h"
#include "tools/content/asset_sources.h"
#include "tools/content/content_builder.h"

namespace qvtest {

// A PCM WAV file of `seconds` of silence.
inline std::string WavFile(double seconds, int frequency = 8000, int channels = 1) {
  const uint32_t block = 2u * static_cast<uint32_t>(channels);
  const auto dataSize = static_cast<uint32_t>(seconds * frequency) * block;
  std::string out;
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&out](uint16_t v) {
    out.push_back(static_cast<char>(v));
    out.push_back(static_cast<char>(v >> 8));
  };
  out += "RIFF";
  u32(36 + dataSize);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(frequency));
  u32(static_cast<uint32_t>(frequency) * block);
  u16(static_cast<uint16_t>(block));
  u16(16);
  out += "data";
  u32(dataSize);
  out.append(dataSize, '\0');
  return out;
}

class MediaTest : public EngineTest {
 protected:
  MediaTest() { engine::RegisterMediaAssetKinds(); }

  // Packs the files (asset path, bytes) into bundle `name` as the content builder does for a
  // source folder, places it in the packaged copy and loads it into group "Main".
  void LoadBundle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
    const std::filesystem::path source = temp_ / ("source_" + name);
    std::vector<engine::BundleAssetSource> assets;
    for (const auto& [path, bytes] : files) {
      WriteFile(source / path, bytes);
      engine::BundleAssetSource asset;
      std::string error;
      ASSERT_TRUE(qvcontent::ReadAsset({source / path, path}, asset, error)) << error;
      ASSERT_TRUE(qvcontent::CheckAsset(asset, error)) << error;
      assets.push_back(std::move(asset));
    }
    const std::string hash = qvcontent::ContentHash(assets).ToString();
    const std::vector<uint8_t> built = qvcontent::BuildBundle(name, std::move(assets), true);
    WriteFile(std::filesystem::path(engine::Application::streamingAssetsPath()) / name, {built.begin(), built.end()});
    bool done = false;
    bool ok = false;
    qv::GameResLoader::INSTANCE()->LoadAssetBundle(name, "Main", hash, {}, true, [&](bool success) {
      done = true;
      ok = success;
    });
    for (int i = 0; i < 100 && !done; ++i) Frames(1);
    ASSERT_TRUE(done && ok) << name;
  }
};

}  // namespace qvtest

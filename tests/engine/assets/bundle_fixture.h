// Bundles for the asset tests, made with the content builder.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/texture2d.h"
#include "support/engine_test.h"
#include "tools/content/asset_sources.h"
#include "tools/content/content_builder.h"

namespace qvtest {

using AssetFiles = std::vector<std::pair<std::string, std::string>>;  // path, bytes

inline std::vector<uint8_t> MakeBundle(const std::string& name, const AssetFiles& files, bool compress = true) {
  std::vector<engine::BundleAssetSource> assets;
  for (const auto& [path, bytes] : files) assets.push_back(qvcontent::MakeAsset(path, {bytes.begin(), bytes.end()}));
  return qvcontent::BuildBundle(name, std::move(assets), compress);
}

inline std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

inline std::string WriteBundle(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  WriteFile(file, AsText(bytes));
  return file.string();
}

// A PNG of w x h pixels, every pixel the given colour.
inline std::string Png(int w, int h, uint8_t r = 10, uint8_t g = 20, uint8_t b = 30) {
  engine::Texture2D t("", w, h);
  for (size_t i = 0; i < t.pixels().size(); i += 4) {
    t.pixels()[i] = r;
    t.pixels()[i + 1] = g;
    t.pixels()[i + 2] = b;
    t.pixels()[i + 3] = 255;
  }
  return AsText(t.EncodeToPNG());
}

// The sample bundle most tests load: one asset of every built-in kind.
inline std::vector<uint8_t> SampleBundle(bool compress = true) {
  return MakeBundle("sample",
                    {
                        {"Assets/Game/UI/Icon.png", Png(3, 2)},
                        {"Assets/Game/UI/Main.prefab", R"({"name": "Main", "children": [{"name": "Child"}]})"},
                        {"Assets/Game/Lua/main.lua.bytes", "print('hi')"},
                        {"Assets/Game/Config/setting.asset", R"({"speed": 4, "title": "fast"})"},
                        {"Assets/Game/Config/big.txt", std::string(50000, 'z')},
                    },
                    compress);
}

}  // namespace qvtest

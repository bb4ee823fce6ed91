// The bundle and variant configuration of one manifest, a data asset shipped as the first asset
// of the manifest's setting bundle ("<manifest>_meta", lower-cased). The running program reads
// only `assetBundlePaths` and, per entry, the source folder, base name and variants; the other
// fields serve the build tooling. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/resources.h"

namespace qv {

class GameResSetting final : public engine::DataAsset {
 public:
  // Where the built bundles go; not read at run time.
  enum class ResMode { ServerOnly = 0, InternalOnly = 1, Both = 2 };

  // One variant of a bundle (ui.sd has the variant "sd").
  struct BundleVariant {
    std::string _srcPath;        // empty: the config's srcPath
    std::string _variant;        // also the extension of the variant bundle's name
    float _textureScale = 1.0f;  // exactly 1: the source assets themselves

    const std::string& srcPath() const { return _srcPath; }
    const std::string& variant() const { return _variant; }
    float textureScale() const { return _textureScale; }
  };

  // One bundle of the manifest.
  struct BundleConfig {
    std::string srcPath;     // asset-path prefix the variant rules rewrite
    std::string outputName;  // bundle name without its variant extension
    std::optional<std::vector<BundleVariant>> _variants;
    std::string _filterKey;  // not used at run time

    const std::string& assetbundleName() const { return outputName; }
    void assetbundleName(std::string name) { outputName = std::move(name); }
    const std::string& filterKey() const { return _filterKey; }
    void filterKey(std::string key) { _filterKey = std::move(key); }
    const std::optional<std::vector<BundleVariant>>& variants() const { return _variants; }
    // True when the bundle has at least one variant.
    bool hasVariant() const { return _variants.has_value() && !_variants->empty(); }

    // The first variant, in array order, named exactly `variant`; none when no variant has
    // that name or the bundle has no variant array.
    std::optional<BundleVariant> GetVariantConfig(std::string_view variant) const;
    // That variant's source folder, or the config's srcPath when the variant's is empty; none
    // when no variant has that name.
    std::optional<std::string> GetVariantSrcPath(std::string_view variant) const;

   private:
    const BundleVariant* FindVariant(std::string_view variant) const;
  };

  ResMode mode = ResMode::ServerOnly;
  bool customBuilder = false;
  std::string customBuildClassName;
  std::vector<BundleConfig> assetBundlePaths;
  std::string outputPath;  // its last path component is the manifest name

  // The last path component of outputPath.
  std::string manifestName() const;

 private:
  void Read(const nlohmann::json& document) override;
  void Write(nlohmann::json& document) const override;
};

}  // namespace qv

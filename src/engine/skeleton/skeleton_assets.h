// The assets of the skeletal runtime, as bundles store them:
//
// - An atlas asset (kind "atlas", a file "*.atlas" in our JSON atlas format, atlas.h): its page
//   textures are loaded from the same bundle with it; it makes one material per page on first
//   use: the page's shader, its texture as "_MainTex" and, with an alpha texture, the keyword
//   "ALPHA_FLAG" and the texture "_AlphaTex".
// - A skeleton data asset (kind "skeleton", a file "*.asset" whose JSON object holds
//   "skeleton"): {"skeleton": {our JSON skeleton format, skeleton_json.h},
//   "atlases": ["<bundle path of an atlas asset>", ...], "scale": 1, "defaultMix": 0}; the
//   skeleton data is read on first use.
//
// Resetting (Clear) drops what was made on first use (skeleton data, atlas data and materials);
// the next use makes it again. Skeletons made before keep the data they were made from.
// Assets belong to the current engine; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/material.h"
#include "engine/assets/texture2d.h"
#include "engine/core/object.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton_data.h"

namespace engine {

class AtlasAsset final : public Object {
 public:
  static constexpr std::string_view kAssetKind = "atlas";
  using TextureLoader = std::function<Texture2D*(const std::string& path)>;

  // An atlas asset of `document`, its textures found by `loadTexture`; null, with `error`
  // saying why, when the document is no atlas or a texture is missing.
  static std::unique_ptr<AtlasAsset> Make(std::string name, nlohmann::json document, const TextureLoader& loadTexture,
                                          std::string& error);

  // The atlas, made with its materials on first use after loading or a reset; null when a page
  // texture has gone since (logged).
  const Atlas* GetAtlas();
  // The material of each page, in page order (made by GetAtlas); empty until then.
  const std::vector<std::unique_ptr<Material>>& materials() const { return materials_; }
  // Drops the atlas and its materials (references to them read as none).
  void Clear();

  AtlasAsset(std::string name, nlohmann::json document, std::vector<Ref<Texture2D>> textures,
             std::vector<Ref<Texture2D>> alphaTextures);

 private:
  nlohmann::json document_;
  std::vector<Ref<Texture2D>> textures_;
  std::vector<Ref<Texture2D>> alpha_textures_;  // per page; none where the page has no alpha texture
  std::optional<Atlas> atlas_;
  std::vector<std::unique_ptr<Material>> materials_;
};

class SkeletonDataAsset final : public Object {
 public:
  static constexpr std::string_view kAssetKind = "skeleton";
  using AtlasLoader = std::function<AtlasAsset*(const std::string& path)>;

  // A skeleton data asset of `document`, its atlases found by `loadAtlas`; null, with `error`,
  // when the document has no skeleton object, a bad scale or mix, or an atlas is missing.
  static std::unique_ptr<SkeletonDataAsset> Make(std::string name, const nlohmann::json& document,
                                                 const AtlasLoader& loadAtlas, std::string& error);

  const std::vector<Ref<AtlasAsset>>& atlasAssets() const { return atlases_; }
  // Skeleton units multiply by it as the data is read.
  float scale() const { return scale_; }
  // The mix duration of new track entries, in seconds.
  float defaultMix() const { return default_mix_; }

  // The skeleton data, read on first use after loading or a reset. Null, with the reason in
  // `error` when given, when an atlas is gone or the skeleton does not read.
  std::shared_ptr<const SkeletonData> GetSkeletonData(std::string* error = nullptr);
  // The material of page `page` of the data (an atlas's page material); null when that atlas
  // has been reset or is gone.
  Material* PageMaterial(int page) const;
  // Drops the skeleton data.
  void Clear();

  SkeletonDataAsset(std::string name, nlohmann::json skeleton, std::vector<Ref<AtlasAsset>> atlases, float scale,
                    float defaultMix);

 private:
  nlohmann::json skeleton_;
  std::vector<Ref<AtlasAsset>> atlases_;
  float scale_;
  float default_mix_;
  std::shared_ptr<const SkeletonData> data_;
};

// Registers the decoders of the "atlas" and "skeleton" kinds. Idempotent.
void RegisterSkeletonAssetKinds();

}  // namespace engine

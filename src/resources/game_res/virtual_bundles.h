// The bundles of a resource group as the group sees them: IVirtualBundle, the plain BasicBundle
// over one bundle loader, and VariantBundle, which maps the paths under its source folder onto
// the folder of the variant chosen for its bundle (ui.sd has the variant "sd"):
//   srcPath             the variant's own source folder, or the config's when it has none
//   srcPathWithVariant  that folder, followed by "@" + variant unless the variant's texture
//                       scale is exactly 1
//   GetPathWithVariant  every occurrence of the config's srcPath replaced by srcPathWithVariant
// A variant that the config does not list cannot resolve paths: every operation that needs the
// rewrite throws. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "resources/game_res/cross_asset_bundle_group.h"

namespace qv {

class CrossAssetBundleGroup::IVirtualBundle {
 public:
  virtual ~IVirtualBundle() = default;

  virtual std::shared_ptr<Request> LoadAsync() = 0;
  virtual bool isLoaded() const = 0;
  virtual void Unload(bool unloadAll) = 0;
  virtual void LoadAllAssets() = 0;
  virtual bool ContainsAsset(std::string_view path) = 0;
  virtual engine::Object* LoadAssetRelative(std::string_view relativePath, const engine::AssetType& type) = 0;
  virtual engine::Object* LoadAsset(std::string_view path, const engine::AssetType& type) = 0;
  virtual void LoadAssetRelativeAsync(std::string_view relativePath, const engine::AssetType& type,
                                      AssetCallback callback) = 0;
  virtual void LoadAssetAsync(std::string_view path, const engine::AssetType& type, AssetCallback callback) = 0;

  // For the full-path index: the loader whose bundle ContainsAsset asks, and the source folder
  // that must begin a path (backslashes read as "/") before the loader is asked at all; null
  // for a bundle that asks its loader about every path as it is.
  virtual const AssetBundleLoader& IndexedLoader() const = 0;
  virtual const std::string* SourceFolder() const = 0;
};

class CrossAssetBundleGroup::BasicBundle : public IVirtualBundle {
 public:
  explicit BasicBundle(LoaderPtr loader) : _loader(std::move(loader)) {}

  const LoaderPtr& loader() const { return _loader; }

  std::shared_ptr<Request> LoadAsync() final { return _loader->LoadAsync(); }
  bool isLoaded() const final { return _loader->isLoaded(); }
  void Unload(bool unloadAll) final { _loader->Unload(unloadAll); }
  void LoadAllAssets() final { _loader->LoadAllAssets(); }

  // For a plain bundle a relative path is a full path.
  bool ContainsAsset(std::string_view path) override { return _loader->Contains(path); }
  engine::Object* LoadAssetRelative(std::string_view relativePath, const engine::AssetType& type) override {
    return LoadAsset(relativePath, type);
  }
  engine::Object* LoadAsset(std::string_view path, const engine::AssetType& type) override {
    return _loader->LoadAsset(path, type);
  }
  void LoadAssetRelativeAsync(std::string_view relativePath, const engine::AssetType& type,
                              AssetCallback callback) override {
    _loader->LoadAssetAsync(relativePath, type, std::move(callback));
  }
  void LoadAssetAsync(std::string_view path, const engine::AssetType& type, AssetCallback callback) override {
    _loader->LoadAssetAsync(path, type, std::move(callback));
  }

  const AssetBundleLoader& IndexedLoader() const final { return *_loader; }
  const std::string* SourceFolder() const override { return nullptr; }

 protected:
  LoaderPtr _loader;
};

class CrossAssetBundleGroup::VariantBundle final : public BasicBundle {
 public:
  // The variant is the extension of the loader's bundle name (none without one).
  VariantBundle(GameResSetting::BundleConfig config, LoaderPtr loader);

  const std::optional<std::string>& activeVariant() const { return _variant; }
  const std::string& srcPath() const;
  const std::string& srcPathWithVariant() const;
  std::string GetPathWithVariant(std::string_view path) const { return std::string(WithVariant(path)); }

  // Backslashes count as "/"; paths outside the config's source folder are not held.
  bool ContainsAsset(std::string_view path) override;
  engine::Object* LoadAssetRelative(std::string_view relativePath, const engine::AssetType& type) override;
  // The path is rewritten as it is, without separator conversion.
  engine::Object* LoadAsset(std::string_view path, const engine::AssetType& type) override;
  void LoadAssetRelativeAsync(std::string_view relativePath, const engine::AssetType& type,
                              AssetCallback callback) override;
  void LoadAssetAsync(std::string_view path, const engine::AssetType& type, AssetCallback callback) override;

  const std::string* SourceFolder() const override { return &_config.srcPath; }

 private:
  // The config's srcPath is a prefix of `path` with backslashes read as "/".
  bool UnderSource(std::string_view path) const;
  // The path with "\" turned into "/", in a buffer reused by every call.
  std::string_view Normalized(std::string_view path) const;
  // GetPathWithVariant in a buffer reused by every call (the path itself when nothing changes).
  std::string_view WithVariant(std::string_view path) const;
  // srcPath joined with the relative path (a rooted relative path alone).
  std::string Joined(std::string_view relativePath) const;
  // Throws when the variant cannot resolve paths.
  void CheckResolved() const;

  GameResSetting::BundleConfig _config;
  std::optional<std::string> _variant;
  bool _resolved = true;
  std::string _srcPath;
  std::string _srcPathWithVariant;
  mutable std::string _normalized;
  mutable std::string _rewritten;
};

}  // namespace qv

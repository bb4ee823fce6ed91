// Asset bundles: a file of the engine's bundle format (bundle_format.h) loaded into memory and
// checked, from which assets load by path. Paths compare case-insensitively, and a path without
// the file's extension finds the file too. A bundle and the assets loaded from it belong to the
// current engine (asset_store.h); a bundle lives until Unload or until its engine goes.
//
// Failures are reported, never thrown: a bundle that does not load gives none and logs why; a
// path the bundle does not hold, or holds as another kind, gives none without a log line; an
// asset whose payload does not decode gives none and logs why.
//
// Asynchronous operations finish in the asset pump of a later frame (at the earliest the next
// one). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/asset_type.h"
#include "engine/assets/bundle_format.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class AssetBundle;

// The asynchronous load of a bundle: done with the bundle, or with none when it did not load.
class AssetBundleCreateRequest final : public AsyncOperation {
 public:
  AssetBundle* assetBundle() const { return bundle_.get(); }
  // Owner side: sets the result and finishes.
  void Complete(AssetBundle* bundle);

 private:
  Ref<AssetBundle> bundle_;
};

// The asynchronous load of an asset: done with the asset, or with none.
class AssetBundleRequest final : public AsyncOperation {
 public:
  Object* asset() const { return asset_.get(); }
  template <class T>
  T* GetAsset() const {
    return dynamic_cast<T*>(asset_.get());
  }
  // Owner side: sets the result and finishes.
  void Complete(Object* asset);

 private:
  Ref<Object> asset_;
};

class AssetBundle final : public Object {
 public:
  // Made by the loads below; `image` is a checked bundle file.
  explicit AssetBundle(std::shared_ptr<const BundleImage> image);

  static AssetBundle* LoadFromFile(const std::string& path);
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);
  static AssetBundle* LoadFromMemory(std::vector<uint8_t> bytes);
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(std::vector<uint8_t> bytes);
  // A bundle over an image that is already checked (the bundle cache and downloads use it).
  static AssetBundle* FromImage(std::shared_ptr<const BundleImage> image);
  // The asset of `path` as `type` from the first loaded bundle (in load order) that holds it, as
  // scene and template documents refer to assets; null when none does.
  static Object* FindInLoadedBundles(std::string_view path, const AssetType& type);

  bool Contains(std::string_view path) const;
  // The lower-case paths of every asset, in the bundle's order.
  std::vector<std::string> GetAllAssetNames() const;

  // The asset of `path` as `type`. Loading a path again gives the same object while it lives.
  Object* LoadAsset(std::string_view path, const AssetType& type = AssetType::Any());
  template <class T>
  T* LoadAsset(std::string_view path) {
    return static_cast<T*>(LoadAsset(path, AssetType::Of<T>()));
  }
  // As LoadAsset, finished in a later frame. When the bundle is unloaded first, it finishes
  // with none.
  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view path, const AssetType& type = AssetType::Any());
  template <class T>
  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view path) {
    return LoadAssetAsync(path, AssetType::Of<T>());
  }
  // Every asset that loads as `type`, in the bundle's order.
  std::vector<Object*> LoadAllAssets(const AssetType& type = AssetType::Any());

  // Releases the bundle; with `unloadAllLoadedObjects` the assets loaded from it are destroyed
  // too, otherwise they stay usable. The bundle itself reads as destroyed afterwards.
  void Unload(bool unloadAllLoadedObjects);

 private:
  friend class AssetLoadQueue;
  // Checks `bytes` and makes a bundle of them; none (logged, naming `source`) when they are no
  // good bundle.
  static AssetBundle* Open(std::vector<uint8_t> bytes, std::string_view source);
  Object* LoadEntry(size_t index, const AssetType& type);

  std::shared_ptr<const BundleImage> image_;
  // The object loaded from each entry, and further ones loaded from an entry as another type.
  std::vector<Ref<Object>> loaded_;
  std::vector<std::pair<size_t, Ref<Object>>> loaded_as_other_type_;
};

}  // namespace engine

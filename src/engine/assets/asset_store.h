// The owner of every asset an engine has loaded or made (bundle assets, downloaded textures,
// bundles themselves). Others hold Ref<T> or use a raw pointer within one call. An asset lives
// until it is destroyed (DestroyImmediate, or its bundle's Unload(true)) or its engine goes;
// the memory of destroyed assets is released at the next frame's pump. Main thread only.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Engine;

class AssetStore {
 public:
  explicit AssetStore(Engine& engine);
  ~AssetStore();
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  // The store of the current engine.
  static AssetStore& Current();

  // Takes ownership of `asset` and returns it.
  template <class T>
  T* Adopt(std::unique_ptr<T> asset) {
    T* raw = asset.get();
    Keep(std::unique_ptr<Object>(std::move(asset)));
    return raw;
  }
  // Assets alive now.
  size_t liveCount() const;
  // Calls f(Object&) for every live asset, oldest first.
  template <class F>
  void ForEachLive(F&& f) const {
    for (size_t i = 0; i < assets_.size(); ++i)
      if (Object* a = assets_[i].get(); !a->destroyed()) f(*a);
  }

 private:
  void Keep(std::unique_ptr<Object> asset);
  void Sweep();

  Engine& engine_;
  int pump_;
  std::vector<std::unique_ptr<Object>> assets_;
};

// Makes an asset owned by the current engine.
template <class T, class... A>
T* NewAsset(A&&... args) {
  return AssetStore::Current().Adopt(std::make_unique<T>(std::forward<A>(args)...));
}

}  // namespace engine

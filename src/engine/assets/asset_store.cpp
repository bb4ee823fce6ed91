/*
 * Owns assets in a list that grows at its end, and drops the destroyed ones in a pump registered
 * with the engine, so a destroyed object's memory stays valid until that sweep.
 */
#include "engine/assets/asset_store.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

AssetStore::AssetStore(Engine& engine) : engine_(engine), pump_(engine.AddPump([this] { Sweep(); })) {}

AssetStore::~AssetStore() { engine_.RemovePump(pump_); }

AssetStore& AssetStore::Current() { return Engine::Current().Module<AssetStore>(); }

void AssetStore::Keep(std::unique_ptr<Object> asset) {
  if (asset) assets_.push_back(std::move(asset));
}

// Destroyed assets stay listed until the sweep, so they are filtered out here.
size_t AssetStore::liveCount() const {
  return static_cast<size_t>(
      std::count_if(assets_.begin(), assets_.end(), [](const auto& a) { return !a->destroyed(); }));
}

void AssetStore::Sweep() {
  std::erase_if(assets_, [](const auto& a) { return a->destroyed(); });
}

}  // namespace engine

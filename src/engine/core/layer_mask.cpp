/*
 * Keeps one table of layer names in the current engine, fetched anew on each call, so names set
 * under one engine are looked up in that engine's table.
 */
#include "engine/core/layer_mask.h"

#include <array>

#include "engine/core/engine.h"

namespace engine {

namespace {

struct LayerNames {
  explicit LayerNames(Engine&) { names[0] = "Default"; }
  std::array<std::string, LayerMask::kLayerCount> names;
};

LayerNames& Names() { return Engine::Current().Module<LayerNames>(); }

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold an empty string, so without this check an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  const auto& names = Names().names;
  // When two layers share a name, the lower number wins.
  for (int i = 0; i < kLayerCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names().names[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) return;
  Names().names[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine

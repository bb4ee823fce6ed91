/*
 * Keeps a list of material copies per engine, one for each combination of base and stencil
 * setting, with a use count. Add searches the list and either raises the count of a match or makes
 * a copy that starts at 1. Remove finds the entry by the copy's pointer and lowers the count, so
 * each Add needs one Remove with the pointer it returned.
 */
#include "engine/ui/masks/stencil_material.h"

#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"

namespace engine {

namespace {

// One shared copy with the setting it was made for; `op` and `compare` hold the enum values as
// integers.
struct Variant {
  Ref<Material> base;
  Ref<Material> custom;
  int stencilID, op, compare, colorMask, readMask, writeMask;
  int uses;
};

struct Variants {
  explicit Variants(Engine&) {}
  std::vector<Variant> list;
};

Variants& All() { return Engine::Current().Module<Variants>(); }

}  // namespace

Material* StencilMaterial::Add(Material* base, int stencilID, StencilOp op, CompareFunction compare, int colorWriteMask,
                               int readMask, int writeMask) {
  if (base == nullptr) return nullptr;
  auto& list = All().list;
  // Entries whose base or copy is gone are dropped first, so the search cannot hand out a dead
  // material.
  std::erase_if(list, [](const Variant& v) { return !v.custom || !v.base; });
  const int o = static_cast<int>(op), c = static_cast<int>(compare);
  for (Variant& v : list) {
    // Every part of the setting must match. Two graphics with the same base at depth 2 share one
    // copy, while one at depth 3 gets another.
    if (v.base.get() == base && v.stencilID == stencilID && v.op == o && v.compare == c &&
        v.colorMask == colorWriteMask && v.readMask == readMask && v.writeMask == writeMask) {
      ++v.uses;
      return v.custom.get();
    }
  }
  // The base is copied once: a later Add that finds this entry does not read the base's properties
  // again.
  Material* custom = NewAsset<Material>(*base);
  custom->set_name("Stencil Id:" + std::to_string(stencilID) + ", Op:" + std::to_string(o) +
                   ", Comp:" + std::to_string(c) + ", WriteMask:" + std::to_string(writeMask) +
                   ", ReadMask:" + std::to_string(readMask) + ", ColorMask:" + std::to_string(colorWriteMask) + " (" +
                   base->name() + ")");
  custom->SetInt("_Stencil", stencilID);
  custom->SetInt("_StencilOp", o);
  custom->SetInt("_StencilComp", c);
  custom->SetInt("_StencilReadMask", readMask);
  custom->SetInt("_StencilWriteMask", writeMask);
  custom->SetInt("_ColorMask", colorWriteMask);
  list.push_back({base, custom, stencilID, o, c, colorWriteMask, readMask, writeMask, 1});
  return custom;
}

void StencilMaterial::Remove(Material* customMaterial) {
  // Without a current engine there is no list to search, so the call does nothing.
  Engine* e = Engine::TryCurrent();
  if (customMaterial == nullptr || e == nullptr) return;
  auto& list = e->Module<Variants>().list;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].custom.get() != customMaterial) continue;
    if (--list[i].uses <= 0) {
      e->DestroyImmediate(customMaterial);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return;
  }
}

// Use counts are disregarded here. A Remove that comes later for one of these copies finds no
// entry and changes nothing.
void StencilMaterial::ClearAll() {
  auto& list = All().list;
  for (Variant& v : list) Engine::Current().DestroyImmediate(v.custom.get());
  list.clear();
}

}  // namespace engine

/*
 * Keeps the list of enabled renderers and resolves which material and box each one has. Enabling
 * appends a renderer to a list held by the current engine and disabling removes it, so the list
 * follows the order of enabling. The default sprite material lives beside that list and is made on
 * first request.
 */
#include "engine/ui/world/renderer.h"

#include <algorithm>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"

namespace engine {

namespace {

struct RendererList {
  explicit RendererList(Engine&) {}
  std::vector<Ref<Renderer>> renderers;
  Ref<Material> spriteDefault;
};

RendererList& Renderers() { return Engine::Current().Module<RendererList>(); }

}  // namespace

Material* Renderer::sharedMaterial() const {
  for (const auto& m : materials_)
    if (m) return m.get();
  return defaultMaterial();
}

void Renderer::set_sharedMaterial(Material* m) {
  // A null material leaves one empty entry, which sharedMaterial() skips to reach the default.
  materials_.assign(1, Ref<Material>(m));
  instance_.reset();
}

Material* Renderer::material() {
  if (!instance_) {
    instance_ = NewAsset<Material>(*sharedMaterial());
    // The copy takes the place of the whole list, so sharedMaterial() returns it from now on.
    materials_.assign(1, instance_);
  }
  return instance_.get();
}

std::vector<Renderer*> Renderer::allRenderers() {
  std::vector<Renderer*> out;
  for (const auto& r : Renderers().renderers)
    if (r) out.push_back(r.get());
  return out;
}

void Renderer::OnEnable() { Renderers().renderers.emplace_back(this); }

void Renderer::OnDisable() {
  // Entries whose renderer is already gone are swept out in the same pass.
  std::erase_if(Renderers().renderers, [this](const Ref<Renderer>& r) { return !r || r.get() == this; });
}

Bounds SpriteRenderer::bounds() const {
  const Sprite* s = sprite_.get();
  if (s == nullptr) return {{transform()->position()}, {}};
  const Bounds local = s->bounds();
  const Vector3 scale = transform()->lossyScale();
  // A mirrored object has a negative scale; the absolute value keeps the size positive, so width 2
  // at scale -3 gives 6.
  return {transform()->TransformPoint(local.center),
          Vector3{local.size.x * std::fabs(scale.x), local.size.y * std::fabs(scale.y), 0}};
}

Material* SpriteRenderer::defaultMaterial() const { return DefaultSpriteMaterial(); }

Material* SpriteRenderer::DefaultSpriteMaterial() {
  Ref<Material>& slot = Renderers().spriteDefault;
  if (!slot) slot = NewAsset<Material>(std::string("Sprites-Default"), "Sprites/Default");
  return slot.get();
}

}  // namespace engine

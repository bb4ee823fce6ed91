/*
 * Looks up the mesh on each call, so nothing is cached here, and falls back to the sprite
 * renderer's default material.
 */
#include "engine/ui/world/mesh_renderer.h"

#include "engine/core/gameobject.h"

namespace engine {

const Mesh* MeshRenderer::mesh() const {
  const MeshFilter* filter = gameObject()->GetComponent<MeshFilter>();
  return filter != nullptr ? filter->sharedMesh() : nullptr;
}

Material* MeshRenderer::defaultMaterial() const { return SpriteRenderer::DefaultSpriteMaterial(); }

}  // namespace engine

// What one UI graphic hands to the renderer: its mesh (copied), its materials (and the "pop"
// materials a stencil mask draws after its children), its texture, a colour multiplier, culling
// and rectangular clipping in the root canvas's space. Graphics own and fill it; the software
// renderer reads it when a frame is drawn. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/assets/texture.h"
#include "engine/core/component.h"
#include "engine/core/rect.h"

namespace engine {

class CanvasRenderer final : public Component {
 public:
  CanvasRenderer();
  ~CanvasRenderer() override;

  // Copies the mesh (null clears it).
  void SetMesh(const Mesh* mesh);
  // The copy, or null when there is none.
  const Mesh* mesh() const { return has_mesh_ ? mesh_.get() : nullptr; }
  // Forgets mesh, materials and textures.
  void Clear();

  int materialCount() const { return static_cast<int>(materials_.size()); }
  void set_materialCount(int count);
  // Index outside the count: nothing (and null).
  void SetMaterial(Material* material, int index);
  Material* GetMaterial(int index = 0) const;
  int popMaterialCount() const { return static_cast<int>(pop_materials_.size()); }
  void set_popMaterialCount(int count);
  void SetPopMaterial(Material* material, int index);
  Material* GetPopMaterial(int index) const;
  bool hasPopInstruction = false;

  void SetTexture(Texture* texture) { texture_ = texture; }
  Texture* texture() const { return texture_.get(); }
  void SetAlphaTexture(Texture* texture) { alpha_texture_ = texture; }
  Texture* alphaTexture() const { return alpha_texture_.get(); }

  // A colour the mesh is multiplied with (cross-fades run on it), alpha included.
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float GetAlpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }

  // A culled graphic is not drawn.
  bool cull = false;
  // Skip drawing when the combined alpha is zero.
  bool cullTransparentMesh = false;

  // Pixels outside `rect` (root canvas space) are not drawn while clipping is on.
  void EnableRectClipping(Rect rect);
  void DisableRectClipping() { has_clip_ = false; }
  bool hasRectClipping() const { return has_clip_; }
  Rect clipRect() const { return clip_; }
  Vector2 clippingSoftness;

 private:
  std::unique_ptr<Mesh> mesh_;
  bool has_mesh_ = false;
  std::vector<Ref<Material>> materials_;
  std::vector<Ref<Material>> pop_materials_;
  Ref<Texture> texture_;
  Ref<Texture> alpha_texture_;
  Color color_{1, 1, 1, 1};
  bool has_clip_ = false;
  Rect clip_;
};

}  // namespace engine

/*
 * Holds what a graphic wants drawn until the renderer reads it. One mesh object is kept for the
 * renderer's lifetime and refilled by copying, while has_mesh_ says whether its content counts. A
 * material list must be sized before its slots are set, because indexes beyond the count are
 * ignored.
 */
#include "engine/ui/canvas/canvas_renderer.h"

namespace engine {

CanvasRenderer::CanvasRenderer() : mesh_(std::make_unique<Mesh>("CanvasRendererMesh")) {}
CanvasRenderer::~CanvasRenderer() = default;

void CanvasRenderer::SetMesh(const Mesh* mesh) {
  if (mesh == nullptr) {
    has_mesh_ = false;
    mesh_->Clear();
    return;
  }
  mesh_->CopyFrom(*mesh);
  has_mesh_ = true;
}

// Colour, culling flags, hasPopInstruction and clipping softness keep their values.
void CanvasRenderer::Clear() {
  SetMesh(nullptr);
  materials_.clear();
  pop_materials_.clear();
  texture_.reset();
  alpha_texture_.reset();
  has_clip_ = false;
}

// A negative count empties the list; growing adds null slots and shrinking drops the last ones.
void CanvasRenderer::set_materialCount(int count) { materials_.resize(static_cast<size_t>(std::max(0, count))); }

void CanvasRenderer::SetMaterial(Material* material, int index) {
  if (index >= 0 && index < materialCount()) materials_[static_cast<size_t>(index)] = material;
}

Material* CanvasRenderer::GetMaterial(int index) const {
  return index >= 0 && index < materialCount() ? materials_[static_cast<size_t>(index)].get() : nullptr;
}

void CanvasRenderer::set_popMaterialCount(int count) { pop_materials_.resize(static_cast<size_t>(std::max(0, count))); }

void CanvasRenderer::SetPopMaterial(Material* material, int index) {
  if (index >= 0 && index < popMaterialCount()) pop_materials_[static_cast<size_t>(index)] = material;
}

Material* CanvasRenderer::GetPopMaterial(int index) const {
  return index >= 0 && index < popMaterialCount() ? pop_materials_[static_cast<size_t>(index)].get() : nullptr;
}

// The rectangle remains stored after clipping is turned off, so clipRect means something only
// while hasRectClipping is true.
void CanvasRenderer::EnableRectClipping(Rect rect) {
  has_clip_ = true;
  clip_ = rect;
}

}  // namespace engine

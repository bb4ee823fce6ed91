/*
 * Feeds a canvas renderer from an object's mesh filter and mesh renderer. Start looks up the
 * components, saves the layer and hides the object from normal drawing; LateUpdate then runs
 * SyncMaterials, which seldom has work to do, and hands over the current mesh every time.
 * OnDisable clears the canvas renderer, and OnDestroy undoes what Start set up.
 */
#include "anim/spine/switch_to_canvas_renderer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/layer_mask.h"
#include "engine/core/log.h"
#include "services/logging/qv_debug.h"

namespace qv {

void SwitchToCanvasRenderer::RegisterMaterialModifier(MaterialModifier modifier) {
  // The list is created by the first registration and stays even when emptied. Registering does
  // not mark the materials dirty: once they have been copied, a new modifier takes effect only
  // after SetMaterialsDirty.
  if (!_materialModifiers) _materialModifiers.emplace();
  _materialModifiers->push_back(std::move(modifier));
}

void SwitchToCanvasRenderer::UnregisterMaterialModifier(MaterialModifier modifier) {
  if (!_materialModifiers) throw std::logic_error("Modifer has not been registered");
  auto it = std::find(_materialModifiers->begin(), _materialModifiers->end(), modifier);
  // Removes the first match only, so a modifier registered twice still runs once; an unknown one
  // is ignored.
  if (it != _materialModifiers->end()) _materialModifiers->erase(it);
}

void SwitchToCanvasRenderer::Make(engine::GameObject* root) {
  if (root == nullptr) return;
  std::vector<engine::MeshRenderer*> renderers;
  root->GetComponentsInChildren(renderers, true);
  for (engine::MeshRenderer* r : renderers) r->gameObject()->GetOrAddComponent<SwitchToCanvasRenderer>();
}

void SwitchToCanvasRenderer::DebugPrint() {
  const engine::CanvasRenderer* cr = canvasRenderer.get();
  if (cr == nullptr) return;
  for (int i = 0; i < cr->materialCount(); ++i)
    if (const engine::Material* m = cr->GetMaterial(i)) QVDebug::Log(m->shaderName(), "QVDebug");
}

void SwitchToCanvasRenderer::Start() {
  canvasRenderer = gameObject()->GetOrAddComponent<engine::CanvasRenderer>();
  meshFilter = gameObject()->GetComponent<engine::MeshFilter>();
  meshRenderer = gameObject()->GetComponent<engine::MeshRenderer>();
  _oldLayer = gameObject()->layer;
  switched_ = true;
  // A negative index means that the project has no such layer, and the object then keeps its own.
  if (const int hidden = engine::LayerMask::NameToLayer("IgnoreRender"); hidden >= 0) gameObject()->layer = hidden;
  const engine::Mesh* mesh = meshFilter ? meshFilter->sharedMesh() : nullptr;
  if (mesh != nullptr && mesh->subMeshCount() > kMaxMaterials) {
    engine::Debug::LogError("submesh count more than 8:" + gameObject()->name());
  }
}

void SwitchToCanvasRenderer::SyncMaterials() {
  engine::CanvasRenderer* cr = canvasRenderer.get();
  const engine::MeshRenderer* mr = meshRenderer.get();
  if (cr == nullptr || mr == nullptr) return;
  if (cr->materialCount() > 0 && !_materialsDirty) return;
  const std::vector<engine::Ref<engine::Material>>& shared = mr->sharedMaterials();
  const int count = std::min(static_cast<int>(shared.size()), kMaxMaterials);
  // Clean materials get this far only while the canvas renderer has none, so equal counts mean
  // that the mesh renderer has none either.
  if (count == cr->materialCount() && !_materialsDirty) return;
  cr->set_materialCount(count);
  for (int i = 0; i < count; ++i) {
    // An empty slot gives null, which goes to the first modifier as it is; each later modifier
    // receives the result of the one before.
    engine::Material* m = shared[static_cast<size_t>(i)].get();
    if (_materialModifiers)
      for (const MaterialModifier& modify : *_materialModifiers) m = modify(m);
    cr->SetMaterial(m, i);
  }
  _materialsDirty = false;
}

void SwitchToCanvasRenderer::LateUpdate() {
  SyncMaterials();
  if (engine::CanvasRenderer* cr = canvasRenderer.get()) cr->SetMesh(meshFilter ? meshFilter->sharedMesh() : nullptr);
}

void SwitchToCanvasRenderer::OnDisable() {
  if (engine::CanvasRenderer* cr = canvasRenderer.get()) cr->Clear();
}

void SwitchToCanvasRenderer::OnDestroy() {
  // Without Start no layer was saved, and the initial 0 of _oldLayer would overwrite the object's
  // real layer.
  if (!switched_) return;
  gameObject()->layer = _oldLayer;
  if (engine::CanvasRenderer* cr = canvasRenderer.get()) engine::Destroy(cr);
}

}  // namespace qv

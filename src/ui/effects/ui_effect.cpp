/*
 * Works on two paths of a graphic's rebuild: GetModifiedMaterial swaps in a shader variant, and
 * ModifyMesh writes the glow into the vertices. Setters and component events change state and mark
 * the graphic dirty; the work waits for the rebuild. The group is looked up lazily and remembered
 * until SetDirty.
 */
#include "ui/effects/ui_effect.h"

#include <string_view>

#include "engine/assets/asset_store.h"
#include "engine/core/gameobject.h"
#include "resources/refs/game_meterial_cache.h"
#include "services/logging/qv_debug.h"
#include "ui/effects/triangle_stream.h"
#include "ui/effects/ui_effect_group.h"

namespace qv {

namespace {

constexpr const char* kGlowFactor = "_GlowFactor";

// The advanced variant of a default UI shader, or empty.
std::string_view VariantShaderOf(std::string_view shaderName) {
  if (shaderName == "UI/DefaultETC1") return "UI/DefaultETC1-Advanced";
  if (shaderName == "UI/Default") return "UI/Default-Advanced";
  return {};
}

}  // namespace

void UIEffect::set_enableGrey(bool on) {
  if (on == _enableGrey) return;
  _enableGrey = on;
  // Grey is chosen by a material keyword alone, so the vertices can stay.
  if (engine::Graphic* g = graphic()) g->SetMaterialDirty();
}

void UIEffect::set_enableGlow(bool on) {
  if (on == _enableGlow) return;
  _enableGlow = on;
  MarkDirty(true);
}

void UIEffect::set_glow(float value) {
  if (value == _glow) return;
  _glow = value;
  MarkDirty(true);
}

UIEffectGroup* UIEffect::effectGroup() {
  // A destroyed group reads as missing: look again, a group further up may take over.
  if (_isEffectGroupDirty || !_effectGroup) {
    _effectGroup = gameObject()->GetComponentInParent<UIEffectGroup>();
    _isEffectGroupDirty = false;
  }
  return _effectGroup.get();
}

bool UIEffect::drivenByGroup() {
  UIEffectGroup* group = effectGroup();
  // A disabled group hands control back to the effect's own flags.
  return group != nullptr && group->enabled();
}

void UIEffect::SetDirty() {
  // Only flags the lookup; the hierarchy is searched at the next effectGroup() call.
  _isEffectGroupDirty = true;
  MarkDirty(true);
}

void UIEffect::MarkDirty(bool vertices) {
  engine::Graphic* g = graphic();
  if (g == nullptr) return;
  g->SetMaterialDirty();
  if (vertices) g->SetVerticesDirty();
}

engine::Material* UIEffect::FindMaterial(const std::vector<std::string>& keywords, engine::Material* baseMaterial) {
  if (keywords.empty() || baseMaterial == nullptr) return baseMaterial;
  const std::string& baseShader = baseMaterial->shaderName();
  const std::string_view variant = VariantShaderOf(baseShader);
  if (variant.empty()) {
    QVDebug::LogError("unsupport shader : " + baseShader);
    return baseMaterial;  // a variant without a usable shader would draw nothing sensible
  }
  engine::Shader* shader = engine::Shader::Find(variant);
  if (shader == nullptr || !shader->isSupported()) return baseMaterial;
  // The base material's id is part of the key, so two base materials with the same shader and
  // keywords get separate variants.
  const int id = baseMaterial->GetInstanceID();
  const std::string key = GameMeterialCache::BuildKey(variant, keywords, id);
  if (engine::Material* cached = GameMeterialCache::GetMaterial(key)) return cached;
  auto* material = engine::NewAsset<engine::Material>(*baseMaterial);
  material->set_shader(shader);
  // Registered under the same parts as `key`, so the next request finds it instead of making
  // another copy.
  GameMeterialCache::AddMaterial(material, variant, keywords, id);
  return material;
}

engine::Material* UIEffect::GetModifiedMaterial(engine::Material* baseMaterial) {
  UIEffectGroup* group = drivenByGroup() ? effectGroup() : nullptr;
  keywords_.clear();
  if (_enabled) {
    // Glow goes before grey every time, so one combination of flags gives one keyword list for the
    // cache key.
    if (group != nullptr ? group->enableGlow() : _enableGlow) keywords_.emplace_back("UI_GLOW");
    if (group != nullptr ? group->enableGrey() : _enableGrey) keywords_.emplace_back("UI_GREY");
  }
  // While disabled the list is empty, and the base material comes back unchanged.
  engine::Material* material = FindMaterial(keywords_, baseMaterial);
  // The base material is not this effect's to write to, so the glow factor is set on a variant
  // only.
  if (material == baseMaterial) return material;
  const bool groupGlow = group != nullptr && group->syncAllChildGlowFactor;
  material->SetFloat(kGlowFactor, groupGlow ? group->glowFactor() : _glow);
  return material;
}

void UIEffect::ModifyMesh(engine::VertexHelper& vertexHelper) {
  if (!IsActive()) return;
  ReworkTriangleStream(vertexHelper, _uivertexs, [this](std::vector<engine::UIVertex>& stream) {
    for (engine::UIVertex& v : stream) v.uv1 = {_glow, _glow, 0, 0};
  });
}

void UIEffect::OnEnable() {
  // Set before the graphic is marked dirty, so that the rebuild sees the new state; OnDisable
  // keeps the same order.
  _enabled = true;
  BaseMeshEffect::OnEnable();
  if (engine::Graphic* g = graphic()) g->SetMaterialDirty();
}

void UIEffect::OnDisable() {
  _enabled = false;
  BaseMeshEffect::OnDisable();
  if (engine::Graphic* g = graphic()) g->SetMaterialDirty();
}

// The new parent may stand under another group, or under none.
void UIEffect::OnTransformParentChanged() { SetDirty(); }

}  // namespace qv

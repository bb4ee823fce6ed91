// UIEffect, UIEffectGroup and UIMaskImage. Calling UIEffect() or UIMaskImage() makes a new UI
// object carrying one; the group is added to objects like any component. The effect's graphic
// stays on the host side (scripts reach it through the object's components).
#include "lua/bindings/ui/ui_effects_bindings.h"

#include "engine/core/engine.h"
#include "engine/luart/lua_class.h"
#include "engine/ui/rect/rect_transform.h"
#include "lua/bindings/services/lua_values.h"
#include "ui/effects/ui_effect.h"
#include "ui/effects/ui_effect_group.h"
#include "ui/effects/ui_mask_image.h"

namespace qv {

namespace {

constexpr char kEffectObject[] = "UIEffect";
constexpr char kMaskImageObject[] = "UIMaskImage";

// A new object named `kName` with a rectangle and a T.
template <class T, const char* kName>
T* NewOnUIObject() {
  engine::GameObject* go = engine::Engine::Current().CreateGameObject(kName);
  go->AddComponent<engine::RectTransform>();
  return go->AddComponent<T>();
}

// Keywords arrive as an array of texts.
engine::Material* FindMaterial(UIEffect& effect, const lua_values::LuaArray<std::string>& keywords,
                               engine::Material* baseMaterial) {
  return effect.FindMaterial(keywords.items, baseMaterial);
}

}  // namespace

void Lua_UIEffect::reg(lua_State* L) {
  engine::LuaClass<UIEffect>(L, "UIEffect")
      .Base<engine::UIBehaviour>()
      .Constructor<&NewOnUIObject<UIEffect, kEffectObject>>()
      .Method<&UIEffect::SetDirty>("SetDirty")
      .Method<&FindMaterial>("FindMaterial")
      .Method<&UIEffect::GetModifiedMaterial>("GetModifiedMaterial")
      .Method<static_cast<void (UIEffect::*)(engine::VertexHelper&)>(&UIEffect::ModifyMesh)>("ModifyMesh")
      .Property<&UIEffect::enableGrey, &UIEffect::set_enableGrey>("enableGrey")
      .Property<&UIEffect::enableGlow, &UIEffect::set_enableGlow>("enableGlow")
      .Property<&UIEffect::glow, &UIEffect::set_glow>("glow")
      .Property<&UIEffect::drivenByGroup>("drivenByGroup")
      .Property<&UIEffect::effectGroup>("effectGroup");
}

void Lua_UIEffectGroup::reg(lua_State* L) {
  engine::LuaClass<UIEffectGroup>(L, "UIEffectGroup")
      .Base<engine::Behaviour>()
      .Property<&UIEffectGroup::enableGrey, &UIEffectGroup::set_enableGrey>("enableGrey")
      .Property<&UIEffectGroup::enableGlow, &UIEffectGroup::set_enableGlow>("enableGlow")
      .Property<&UIEffectGroup::glowFactor, &UIEffectGroup::set_glowFactor>("glowFactor")
      .Field<&UIEffectGroup::syncAllChildGroup>("syncAllChildGroup")
      .Field<&UIEffectGroup::syncAllChildGlowFactor>("syncAllChildGlowFactor");
}

void Lua_UIMaskImage::reg(lua_State* L) {
  engine::LuaClass<UIMaskImage>(L, "UIMaskImage")
      .Base<engine::Image>()
      .Constructor<&NewOnUIObject<UIMaskImage, kMaskImageObject>>()
      .Method<&UIMaskImage::GetModifiedMaterial>("GetModifiedMaterial")
      .Property<&UIMaskImage::offset, &UIMaskImage::set_offset>("offset")
      .Property<&UIMaskImage::scale, &UIMaskImage::set_scale>("scale");
}

}  // namespace qv

// UIEffect and UIEffectGroup. Calling UIEffect() makes a new UI object carrying one; the group is
// added to objects like any component. The effect's graphic stays on the host side (scripts
// reach it through the object's components).
#include "engine/core/engine.h"
#include "engine/luart/lua_class.h"
#include "engine/ui/rect/rect_transform.h"
#include "lua/bindings/ui/ui_effects_bindings.h"
#include "ui/effects/ui_effect.h"
#include "ui/effects/ui_effect_group.h"

namespace qv {

namespace {

UIEffect* NewEffect() {
  engine::GameObject* go = engine::Engine::Current().CreateGameObject("UIEffect");
  go->AddComponent<engine::RectTransform>();
  return go->AddComponent<UIEffect>();
}

}  // namespace

void Lua_UIEffect::reg(lua_State* L) {
  engine::LuaClass<UIEffect>(L, "UIEffect")
      .Base<engine::UIBehaviour>()
      .Constructor<&NewEffect>()
      .Method<&UIEffect::SetDirty>("SetDirty")
      .Method<&UIEffect::FindMaterial>("FindMaterial")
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

}  // namespace qv

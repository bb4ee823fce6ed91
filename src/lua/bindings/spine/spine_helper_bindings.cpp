// SpineHelper and its two forms for scripts. Each form registers the helper's operations again
// (they are its own overrides), its own additions and its runtime component ("Animation"; the UI
// graphic reaches scripts as the maskable graphic it is). A load's onDone and checkSameSpine may
// be left out. The hook lists cross as arrays of tables {eventName = ..., eventAction = f}: a
// table read gives the hook its name and the function as a listener; a hook read gives its name
// (the listeners wired in the editor stay on the host side). The forms' constructors make a new
// scene object carrying the helper and its runtime component.
#include <optional>
#include <string>
#include <vector>

#include "anim/spine/spine_render_helper.h"
#include "anim/spine/spine_ui_helper.h"
#include "engine/core/engine.h"
#include "engine/luart/lua_class.h"
#include "engine/ui/rect/rect_transform.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/bindings/spine/spine_bindings.h"

namespace engine {

// Specializes the engine's template, hence the engine namespace. It has to be declared before
// anything converts a hook, the Hooks arrays below included, because a specialization may not
// follow the first use that would instantiate the general template.
template <>
struct LuaType<qv::SpineHelper::SpineEvent> {
  // Accepts any table by kind alone; the fields are looked at only in Read.
  static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
  static qv::SpineHelper::SpineEvent Read(lua_State* L, int i) {
    if (!lua_istable(L, i)) ThrowArgTypeError(L, i, "table");
    // The index is made absolute because the pushes below shift relative ones: with i = -1, once
    // eventName is pushed, -1 would mean that text and no longer the table.
    const int table = lua_absindex(L, i);
    qv::SpineHelper::SpineEvent hook;
    lua_getfield(L, table, "eventName");
    hook.eventName = LuaType<std::string>::Read(L, -1);
    lua_pop(L, 1);
    lua_getfield(L, table, "eventAction");
    // A nil eventAction is allowed and leaves the action empty. The function is passed by its
    // absolute position, lua_gettop, so it stays valid if checkDelegate pushes values.
    qv::Action action;
    if (!lua_isnil(L, -1)) qv::LuaDelegation::checkDelegate(L, lua_gettop(L), action);
    // Cuts the stack back to the table, dropping eventAction and anything left above it. A caller
    // must therefore keep nothing it still needs above the table.
    lua_settop(L, table);
    hook.eventAction.AddListener(action);
    return hook;
  }
  // Writes the name only, which is why room for one field is reserved. A hook list that a script
  // reads and assigns back thus carries names without functions, and Read gives those hooks an
  // empty action. The text is pushed with its length, so embedded zero bytes survive.
  static int Push(lua_State* L, const qv::SpineHelper::SpineEvent& hook) {
    lua_createtable(L, 0, 1);
    lua_pushlstring(L, hook.eventName.data(), hook.eventName.size());
    lua_setfield(L, -2, "eventName");
    return 1;
  }
};

}  // namespace engine

namespace qv {

namespace {

using Done = SpineHelper::LoadDoneCallback;
using Hooks = lua_values::LuaArray<SpineHelper::SpineEvent>;
using Colors = lua_values::LuaArray<engine::Color>;
using Names = lua_values::LuaArray<std::string>;

// One wrapper per argument count, so that whatever the script leaves out falls to the defaults of
// SetSkeletonAsset itself. The callback is taken by value and moved on, sparing a second copy.
bool Load1(SpineHelper& h, const std::string& name) { return h.SetSkeletonAsset(name); }
bool Load2(SpineHelper& h, const std::string& name, Done onDone) { return h.SetSkeletonAsset(name, std::move(onDone)); }
bool Load3(SpineHelper& h, const std::string& name, Done onDone, bool checkSameSpine) {
  return h.SetSkeletonAsset(name, std::move(onDone), checkSameSpine);
}
// The same three forms as above for the asynchronous load; keep the two sets in step when an
// argument is added.
bool LoadAsync1(SpineHelper& h, const std::string& name) { return h.SetSkeletonAssetAsync(name); }
bool LoadAsync2(SpineHelper& h, const std::string& name, Done onDone) {
  return h.SetSkeletonAssetAsync(name, std::move(onDone));
}
bool LoadAsync3(SpineHelper& h, const std::string& name, Done onDone, bool checkSameSpine) {
  return h.SetSkeletonAssetAsync(name, std::move(onDone), checkSameSpine);
}
// Takes the asset object itself instead of a name, and exists for the UI form only.
bool LoadAsset(SpineUIHelper& h, engine::SkeletonDataAsset* asset) { return h.SetSkeletonAsset(asset); }

// The list getters here return copies and the setters replace the whole list. Changing one entry
// of the table a script has read does not reach the helper: it must read colorCachePool, change
// the table and assign it back.
Colors GetColors(SpineHelper& h) { return {h.colorCachePool}; }
void SetColors(SpineHelper& h, const Colors& colors) { h.colorCachePool = colors.items; }
Hooks GetCompleteHooks(SpineHelper& h) { return {h.aniCompleteEvents}; }
void SetCompleteHooks(SpineHelper& h, const Hooks& hooks) { h.aniCompleteEvents = hooks.items; }
Hooks GetPlayHooks(SpineHelper& h) { return {h.aniPlayEvents}; }
void SetPlayHooks(SpineHelper& h, const Hooks& hooks) { h.aniPlayEvents = hooks.items; }
bool IsPlaying(SpineHelper& h) { return h.isPlaying(); }

// The operations both forms declare as their own.
template <class H>
void HelperOperations(engine::LuaClass<H>& cls) {
  // The word template is required in this chain because the type of cls depends on H. The member
  // pointers name SpineHelper, so the one list serves the base and both forms, which derive from
  // it.
  cls.template Method<&Load1, &Load2, &Load3>("SetSkeletonAsset")
      .template Method<&LoadAsync1, &LoadAsync2, &LoadAsync3>("SetSkeletonAssetAsync")
      .template Method<&SpineHelper::Play>("Play")
      .template Method<&SpineHelper::PlayImmediately>("PlayImmediately")
      .template Method<&SpineHelper::PlayLoop>("PlayLoop")
      .template Method<&SpineHelper::Stop>("Stop")
      .template Method<&SpineHelper::Pause>("Pause")
      .template Method<&SpineHelper::Resume>("Resume")
      .template Method<&SpineHelper::SetTimeScale>("SetTimeScale")
      .template Method<&SpineHelper::SetSpineScale>("SetSpineScale")
      .template Method<&SpineHelper::SetSpineGray>("SetSpineGray")
      .template Method<&SpineHelper::SetSpineColor>("SetSpineColor")
      .template Method<&SpineHelper::GetBonePos>("GetBonePos")
      .template Method<&SpineHelper::GetCurrentAnimation>("GetCurrentAnimation")
      .template Method<&SpineHelper::OnActionEnd>("OnActionEnd")
      .template Method<&SpineHelper::OnAniEvent>("OnAniEvent");
}

template <class Helper, class Runtime>
Helper* NewHelper() {
  // The object is created in the current engine, under a name picked at compile time from the
  // helper type. Only the helper component is returned; the script never receives the object from
  // this call directly.
  engine::GameObject* go = engine::Engine::Current().CreateGameObject(
      std::is_same_v<Helper, SpineUIHelper> ? "SpineUIHelper" : "SpineRenderHelper");
  // The order matters to whatever a component looks up when it is added: the rect transform comes
  // first and for the UI form only, then the runtime component, and the helper last, when the
  // others are already on the object.
  if constexpr (std::is_same_v<Helper, SpineUIHelper>) go->AddComponent<engine::RectTransform>();
  go->AddComponent<Runtime>();
  return go->AddComponent<Helper>();
}

engine::MaskableGraphic* UIAnimation(SpineUIHelper& h) { return h.Animation(); }
engine::SkeletonAnimation* WorldAnimation(SpineRenderHelper& h) { return h.Animation(); }
Names AllAnimations(SpineUIHelper& h) { return {h.GetAllAnimations()}; }
std::string Check1(const std::string& name) { return SpineUIHelper::CheckSpine(name); }
// Keeps a missing list apart from an empty one: no list is passed on as nullopt, whereas an empty
// table becomes a present vector with zero names.
std::string Check2(const std::string& name, std::optional<Names> names) {
  return SpineUIHelper::CheckSpine(name, names ? std::optional<std::vector<std::string>>(names->items) : std::nullopt);
}

}  // namespace

void Lua_SpineHelper::reg(lua_State* L) {
  // The class builder is a named variable here because HelperOperations takes it by non-const
  // reference; the calls after it go on adding to the same registration.
  engine::LuaClass<SpineHelper> cls(L, "SpineHelper");
  cls.Base<engine::Behaviour>();
  HelperOperations(cls);
  // onSpineActionEnd and onSpineEvent can be assigned but not read, and isPlaying can be read but
  // not assigned. The three list properties go through the copying getters and setters above.
  cls.Method<&SpineHelper::SetSpineCacheColor>("SetSpineCacheColor")
      .Field<&SpineHelper::spineName>("spineName")
      .Field<&SpineHelper::startingAnimation>("startingAnimation")
      .Field<&SpineHelper::startingLoop>("startingLoop")
      .Field<&SpineHelper::isSyncPlay>("isSyncPlay")
      .Property<&GetColors, &SetColors>("colorCachePool")
      .Property<&GetCompleteHooks, &SetCompleteHooks>("aniCompleteEvents")
      .Property<&GetPlayHooks, &SetPlayHooks>("aniPlayEvents")
      .Property<nullptr, &LuaCallbackSetter<&SpineHelper::onSpineActionEnd>>("onSpineActionEnd")
      .Property<nullptr, &LuaCallbackSetter<&SpineHelper::onSpineEvent>>("onSpineEvent")
      .Property<&IsPlaying>("isPlaying");
}

void Lua_SpineUIHelper::reg(lua_State* L) {
  engine::LuaClass<SpineUIHelper> cls(L, "SpineUIHelper");
  // The constructor's second type argument picks the runtime component for the new object: the UI
  // graphic here, the world animation in the other form.
  cls.Base<SpineHelper>().Constructor<&NewHelper<SpineUIHelper, engine::SkeletonGraphic>>();
  HelperOperations(cls);
  // Registers SetSkeletonAsset once more, with the asset form added and all four forms listed
  // together. Keep this after HelperOperations, or its three-form list without the asset would be
  // the one registered last.
  cls.Method<&Load1, &LoadAsset, &Load2, &Load3>("SetSkeletonAsset")
      .Method<&SpineUIHelper::Clear>("Clear")
      .Method<&SpineUIHelper::SetSpinePath>("SetSpinePath")
      .Method<&SpineUIHelper::SetSpineInteractable>("SetSpineInteractable")
      .Method<&SpineUIHelper::SetSpineHighLight>("SetSpineHighLight")
      .Method<&AllAnimations>("GetAllAnimations")
      .Method<&SpineUIHelper::HasAnimation>("HasAnimation")
      .Static<&Check1, &Check2>("CheckSpine")
      .Property<&UIAnimation>("Animation");
}

void Lua_SpineRenderHelper::reg(lua_State* L) {
  engine::LuaClass<SpineRenderHelper> cls(L, "SpineRenderHelper");
  cls.Base<SpineHelper>().Constructor<&NewHelper<SpineRenderHelper, engine::SkeletonAnimation>>();
  HelperOperations(cls);
  // Animation is returned as SkeletonAnimation, a type bound in its own right, so scripts reach
  // its state, timeScale and loop through this property, unlike the UI form, which hands out a
  // general graphic.
  cls.Method<&SpineRenderHelper::SetSpineAlpha>("SetSpineAlpha").Property<&WorldAnimation>("Animation");
}

}  // namespace qv

/*
 * Tells the type registry how to fill the spine components from a scene or template document. The
 * two helper forms share one set of fields through HelperFields, while the other two components
 * are registered directly. Plain values are set as they are read; the calls wired to animation
 * hooks are only prepared then and get their target in a deferred step, since that needs the
 * referenced object.
 */
#include "anim/spine/register_types.h"

#include <nlohmann/json.hpp>

#include "anim/spine/spine_render_helper.h"
#include "anim/spine/spine_ui_helper.h"
#include "anim/spine/switch_to_canvas_renderer.h"
#include "anim/spine/ui_bone_follower.h"
#include "engine/core/reflection.h"

namespace qv {

namespace {

using Json = nlohmann::json;

// The hooks of a document: each one's name and the calls wired to it, made once the document's
// objects exist (a call names a component type of the referenced object).
void ReadHooks(SpineHelper& helper, std::vector<SpineHelper::SpineEvent> SpineHelper::*list, const Json& value,
               engine::RefResolver& refs) {
  std::vector<SpineHelper::SpineEvent>& hooks = helper.*list;
  hooks.clear();
  for (const Json& item : value) {
    SpineHelper::SpineEvent& hook = hooks.emplace_back();
    hook.eventName = item.value("eventName", std::string());
    for (const Json& call : item.value("eventAction", Json::array())) {
      // The contains test comes first because [] on a const Json with an absent key is undefined
      // behaviour.
      const std::string id = call.contains("target") ? call["target"].value("ref", std::string()) : std::string();
      const std::string type = call.value("component", std::string());
      EventList::PersistentCall wired{nullptr, call.value("method", std::string()),
                                      call.value("arguments", std::vector<std::string>())};
      const engine::Ref<SpineHelper> owner(&helper);
      // The deferred step finds its hook by position, not by reference, because a later
      // emplace_back may move the elements of the vector: calls of the second hook carry index 1
      // however often the list grows.
      const size_t index = hooks.size() - 1;
      refs.Defer([owner, list, index, id, type, wired](const engine::RefResolver& r) mutable {
        engine::GameObject* target =
            owner ? engine::detail::LookupRef<engine::GameObject>(r, id, *owner.get()) : nullptr;
        const engine::TypeInfo* info = engine::TypeRegistry::Find(type);
        // An owner already gone also ends here, since target is then null, so the dereference of
        // owner below is reached only with a live helper. A call whose object or type is not found
        // stays unwired.
        if (target == nullptr || info == nullptr) return;
        // The first live component of the type gets the call; when none matches, the call is added
        // with its null target.
        for (const auto& c : target->components())
          if (!c->destroyed() && info->Matches(*c)) {
            wired.target = c.get();
            break;
          }
        ((*owner).*list)[index].eventAction.AddPersistentCall(std::move(wired));
      });
    }
  }
}

// The setters take the concrete T, so the same list of inherited members serves both forms. A get
// throws when the value has an incompatible JSON type.
template <class T>
void HelperFields(engine::TypeBuilder<T>& b) {
  b.Custom("spineName", [](T& h, const Json& v, engine::RefResolver&) { h.spineName = v.get<std::string>(); })
      .Custom("startingAnimation",
              [](T& h, const Json& v, engine::RefResolver&) { h.startingAnimation = v.get<std::string>(); })
      .Custom("startingLoop", [](T& h, const Json& v, engine::RefResolver&) { h.startingLoop = v.get<bool>(); })
      .Custom("isSyncPlay", [](T& h, const Json& v, engine::RefResolver&) { h.isSyncPlay = v.get<bool>(); })
      .Custom("colorCachePool",
              [](T& h, const Json& v, engine::RefResolver&) { h.colorCachePool = v.get<std::vector<engine::Color>>(); })
      .Custom("aniCompleteEvents",
              [](T& h, const Json& v, engine::RefResolver& r) { ReadHooks(h, &SpineHelper::aniCompleteEvents, v, r); })
      .Custom("aniPlayEvents",
              [](T& h, const Json& v, engine::RefResolver& r) { ReadHooks(h, &SpineHelper::aniPlayEvents, v, r); });
}

}  // namespace

void RegisterSpineTypes() {
  auto render = engine::TypeRegistry::Register<SpineRenderHelper>("SpineRenderHelper");
  HelperFields(render);
  auto ui = engine::TypeRegistry::Register<SpineUIHelper>("SpineUIHelper");
  HelperFields(ui);
  engine::TypeRegistry::Register<UIBoneFollower>("UIBoneFollower")
      .Field("skeletonGraphic", &UIBoneFollower::skeletonGraphic)
      .Field("boneName", &UIBoneFollower::boneName)
      .Field("posScale", &UIBoneFollower::posScale)
      .Field("followZPosition", &UIBoneFollower::followZPosition)
      .Field("followBoneRotation", &UIBoneFollower::followBoneRotation)
      .Field("followBoneScale", &UIBoneFollower::followBoneScale)
      .Field("followSkeletonFlip", &UIBoneFollower::followSkeletonFlip)
      .Field("initializeOnAwake", &UIBoneFollower::initializeOnAwake);
  engine::TypeRegistry::Register<SwitchToCanvasRenderer>("SwitchToCanvasRenderer");
}

}  // namespace qv

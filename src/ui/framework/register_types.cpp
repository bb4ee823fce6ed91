/*
 * Enters the UI units, pages, groups, loaders and scenes into the type registry together with
 * their stored fields. AssemblyFields adds what the unit types have in common and returns the
 * builder, so that each type can chain its own fields. Custom readers cover values that are not
 * plain members: event lists, page lists, template references and keyed object references. Keyed
 * references are collected while reading and looked up in a deferred step.
 */
#include "ui/framework/register_types.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/reflection.h"
#include "resources/refs/asset_guid_cache.h"
#include "ui/framework/dynamic_ui_page_collection.h"
#include "ui/framework/ui_assembly.h"
#include "ui/framework/ui_assembly_cache.h"
#include "ui/framework/ui_assembly_dummy.h"
#include "ui/framework/ui_group.h"
#include "ui/framework/ui_group_loader.h"
#include "ui/framework/ui_identifier.h"
#include "ui/framework/ui_page.h"
#include "ui/framework/ui_scene.h"

namespace qv {

namespace {

using engine::TypeBuilder;
using engine::TypeRegistry;
using Json = nlohmann::json;

// A field declared by a base class, named as a member of the registered type D.
template <class D, class F, class B>
F D::*OfDerived(F B::*member) {
  // C++ converts a base member pointer to a derived one implicitly, but not while deducing
  // template arguments, and even &UIPage::pageLevel has UIAssembly as its class. Naming D in the
  // return type makes the conversion happen here.
  return member;
}

// The fields every unit type stores: {"_uiEvents": [entries], "pageLevel": n}.
template <class T>
TypeBuilder<T> AssemblyFields(TypeBuilder<T> b) {
  b.Custom("_uiEvents", [](T& unit, const Json& v, engine::RefResolver& refs) {
     // The getter captures a Ref, so it answers null if the unit has been destroyed by the time it
     // is called.
     engine::Ref<T> owner(&unit);
     UIAssembly::UIEvents::ReadEntries(
         v, refs, "\"" + unit.gameObject()->name() + "\"._uiEvents",
         [owner]() -> UIAssembly::UIEvents* { return owner ? &owner.get()->_uiEvents : nullptr; });
   }).Field("pageLevel", OfDerived<T>(&UIAssembly::pageLevel));
  return b;
}

// Page lists by the names of their built-in resources: ["pages/main", ...]. The lists name their
// pages by GUID, so the built-in GUID cache is loaded (and registered) with them.
void ReadPageLists(UIScene& scene, const Json& v, engine::RefResolver&) {
  engine::Resources::Load<AssetGuidCache>(AssetGuidCache::kResourceName);
  // Clearing first means that reading a scene again replaces its lists instead of doubling them.
  scene._dynamicLoadPages.clear();
  for (const Json& name : v)
    scene._dynamicLoadPages.emplace_back(engine::Resources::Load<DynamicUIPageCollection>(name.get<std::string>()));
}

// [{"_key": "<name>", "_target": {"ref": "<id>"}}]
void ReadReferences(UICollections& collection, const Json& v, engine::RefResolver& refs) {
  engine::Ref<UICollections> owner(&collection);
  std::vector<std::pair<std::string, std::string>> entries;
  for (const Json& entry : v) {
    // A missing "_target" or "ref" ends as an empty id instead of an error. The entry {"_key":
    // "icon"} becomes the pair ("icon", "") and later a reference named icon with a null object,
    // so the key is kept.
    const Json target = entry.value("_target", Json::object());
    entries.emplace_back(entry.at("_key").get<std::string>(), target.value("ref", std::string()));
  }
  // Look-ups are deferred because an id may belong to an object that has not been read yet. The
  // callback owns copies of the names and ids and a Ref to the collection, so it depends neither
  // on the JSON nor on the collection still existing.
  refs.Defer([owner, entries](const engine::RefResolver& r) {
    UICollections* self = owner.get();
    if (self == nullptr) return;
    for (const auto& [key, id] : entries) self->_references.push_back({key, id.empty() ? nullptr : r.Lookup(id)});
  });
}

}  // namespace

void RegisterUIFrameworkTypes() {
  TypeRegistry::Register<UIAssemblyCache>("UIAssemblyCache");
  // AssemblyFields wraps the registration of each of the four unit types here, so "_uiEvents" and
  // "pageLevel" are entered for every one of them separately.
  AssemblyFields(TypeRegistry::Register<UIAssembly>("UIAssembly"));
  AssemblyFields(TypeRegistry::Register<UIAssemblyWrapper>("UIAssemblyWrapper"))
      .Field("showDelay", &UIAssemblyWrapper::showDelay)
      .Field("hideDelay", &UIAssemblyWrapper::hideDelay)
      .Method("AutoChangeVisible", &UIAssemblyWrapper::AutoChangeVisible);
  AssemblyFields(TypeRegistry::Register<UIPage>("UIPage"))
      .Field("backType", &UIPage::backType)
      .Field("isRecyclePool", &UIPage::isRecyclePool)
      .Field("_unloadType", &UIPage::_unloadType);
  AssemblyFields(TypeRegistry::Register<UIGroup>("UIGroup")).Field("_isSupportEscape", &UIGroup::_isSupportEscape);
  // The stored names start with an underscore although the members do not; the strings are what
  // has to match the documents.
  TypeRegistry::Register<UIGroupLoader>("UIGroupLoader")
      .Field("_isAutoLoad", &UIGroupLoader::isAutoLoad)
      .Field("_isAsyncLoad", &UIGroupLoader::isAsyncLoad)
      .Field("_groupName", &UIGroupLoader::groupName)
      .Field("_groupPrefabName", &UIGroupLoader::groupPrefabName);
  // The source is stored as a bare string and wrapped in a light reference here; a value of
  // another JSON type makes get throw.
  TypeRegistry::Register<UIAssemblyDummy>("UIAssemblyDummy")
      .Custom("_source", [](UIAssemblyDummy& d, const Json& v,
                            engine::RefResolver&) { d._source = ObjectLightRef(v.get<std::string>()); })
      .Field("_asyncMode", &UIAssemblyDummy::_asyncMode)
      .Method("Show", &UIAssemblyDummy::Show)
      .Method("Hide", &UIAssemblyDummy::Hide);
  TypeRegistry::Register<UIScene>("UIScene")
      .Custom("_dynamicLoadPages", &ReadPageLists)
      .Field("_sceneMusic", &UIScene::_sceneMusic)
      .Field("_awakeActive", &UIScene::_awakeActive)
      .Field("totalPageLevel", &UIScene::totalPageLevel)
      .Field("defaultUIPage", &UIScene::defaultUIPage)
      .Field("defaultUIPageLevel", &UIScene::defaultUIPageLevel);
  TypeRegistry::Register<UIIdentifier>("UIIdentifier")
      .Field("_identifier", &UIIdentifier::_identifier)
      .Field("_pNames", &UIIdentifier::_pNames)
      .Field("_pValues", &UIIdentifier::_pValues);
  TypeRegistry::Register<UICollections>("UICollections").Custom("_references", &ReadReferences);
}

}  // namespace qv

// GOUtils: finding, making and destroying objects, and their transforms.
#include "engine/assets/asset_type.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/template.h"
#include "resources/game_res_loader.h"
#include "resources/pools/game_object_pool_container.h"
#include "services/logging/qv_debug.h"
#include "ui/widgets/go_utils.h"

namespace qv {

namespace {

using engine::Component;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Takes the first match in component order. Destroyed components can still be in the list, so they
// are skipped; otherwise callers could get one that is on its way out.
Component* FirstOfType(const GameObject& obj, const engine::TypeInfo& type) {
  for (const auto& c : obj.components()) {
    if (!c->destroyed() && type.Matches(*c)) return c.get();
  }
  return nullptr;
}

// Gives null for a null asset as well as for one that is not a Template, since the cast yields
// null in both cases.
GameObject* Instantiate(engine::Object* asset, Transform* parent, bool worldPositionStays) {
  auto* templ = dynamic_cast<engine::Template*>(asset);
  if (templ == nullptr) return nullptr;
  engine::Engine& engine = engine::Engine::Current();
  if (parent == nullptr || !worldPositionStays) return engine.Instantiate(*templ, parent);
  // To keep the world placement, the instance is first made without a parent and then moved under
  // it with worldPositionStays true, which adjusts its local values to the new parent.
  GameObject* instance = engine.Instantiate(*templ);
  instance->transform()->SetParent(parent, true);
  return instance;
}

// -1 keeps a component of the current value.
Vector3 Keep(Vector3 current, float x, float y, float z) {
  // The comparison is exact, so -1 itself cannot be set as a value. Example: a current (3, 4, 5)
  // with arguments (-1, 0, -1) becomes (3, 0, 5).
  if (x != -1) current.x = x;
  if (y != -1) current.y = y;
  if (z != -1) current.z = z;
  return current;
}

}  // namespace

GameObject* GOUtils::InitializePrefab(const std::string& prefabPath, Transform* parent, bool worldPositionStays) {
  engine::Object* asset = GameResLoader::INSTANCE()->LoadRes(prefabPath, engine::AssetType::Of<engine::Template>());
  return Instantiate(asset, parent, worldPositionStays);
}

void GOUtils::InitializePrefabAsync(const std::string& prefabPath, Transform* parent, bool worldPositionStays,
                                    const ObjectCallback& callback) {
  const engine::Ref<Transform> under(parent);
  // An empty reference alone cannot tell "no parent was asked for" from "the parent is gone", so
  // the first case is remembered here; it still gives an instance without a parent.
  const bool hadParent = parent != nullptr;
  GameResLoader::INSTANCE()->LoadResAsync(
      prefabPath, engine::AssetType::Of<engine::Template>(), [=](engine::Object* asset) {
        // A parent destroyed meanwhile leaves nothing to put the instance under.
        GameObject* instance = hadParent && !under ? nullptr : Instantiate(asset, under.get(), worldPositionStays);
        // The callback also runs when nothing was made, so it has to accept a null instance.
        if (callback) callback(instance);
      });
}

// An empty name returns null without logging, even with logError set; only a failed search is
// reported.
GameObject* GOUtils::GetChild(GameObject* parent, const std::string& childName, bool logError) {
  if (parent == nullptr || childName.empty()) return nullptr;
  if (Transform* child = parent->transform()->Find(childName)) return child->gameObject();
  if (logError) QVDebug::LogError("Child Not Found " + childName, "QVDebug");
  return nullptr;
}

// A missing child is logged as an error, but a child lacking the component just gives null.
Component* GOUtils::GetChildComponent(GameObject* parent, const std::string& childName, const engine::TypeInfo* type) {
  GameObject* child = GetChild(parent, childName, true);
  return child == nullptr || type == nullptr ? nullptr : FirstOfType(*child, *type);
}

// With forceAdd a component is added only when no live match exists, so repeated calls return the
// same one.
Component* GOUtils::GetComponent(GameObject* obj, const engine::TypeInfo* type, bool forceAdd) {
  if (obj == nullptr || type == nullptr) return nullptr;
  if (Component* found = FirstOfType(*obj, *type)) return found;
  return forceAdd ? obj->AddComponent(*type) : nullptr;
}

// Removes just the first live match; further components of the type stay.
void GOUtils::RemoveComponent(GameObject* obj, const engine::TypeInfo* type) {
  if (obj == nullptr || type == nullptr) return;
  if (Component* found = FirstOfType(*obj, *type)) engine::Destroy(found);
}

void GOUtils::Destroy(GameObject* obj, bool isImmediately) {
  if (obj == nullptr) return;
  if (isImmediately) {
    engine::DestroyImmediate(obj);
  } else {
    engine::Destroy(obj);
  }
}

void GOUtils::DestroyAllChildren(GameObject* obj) {
  if (obj == nullptr) return;
  Transform* transform = obj->transform();
  // Runs backwards because detaching shrinks the child list; counting up would skip children. With
  // three children the indices are 2, 1, 0. Detaching first also means childCount no longer
  // includes them on return, whenever the destruction itself takes place.
  for (int i = transform->childCount() - 1; i >= 0; --i) {
    Transform* child = transform->GetChild(i);
    child->SetParent(nullptr);
    engine::Destroy(child->gameObject());
  }
}

void GOUtils::SetAllChildActive(GameObject* obj, bool isActive) {
  if (obj == nullptr) return;
  Transform* transform = obj->transform();
  for (int i = 0; i < transform->childCount(); ++i) transform->GetChild(i)->gameObject()->SetActive(isActive);
}

// Builds the path from the object upwards and stops below the first ancestor holding the type,
// leaving that ancestor out. For Canvas/Panel/Button with the type on Canvas the result is
// "Panel/Button"; with a null type it is the whole path. The object itself is not tested for the
// type.
std::string GOUtils::GetFullPath(GameObject* obj, const engine::TypeInfo* type) {
  if (obj == nullptr) return {};
  std::string path = obj->name();
  for (Transform* up = obj->transform()->parent(); up != nullptr; up = up->parent()) {
    if (type != nullptr && FirstOfType(*up->gameObject(), *type) != nullptr) break;
    path = up->gameObject()->name() + "/" + path;
  }
  return path;
}

Component* GOUtils::GetTopComponentInParent(GameObject* obj, const engine::TypeInfo* type) {
  if (obj == nullptr || type == nullptr) return nullptr;
  Component* top = nullptr;
  for (Transform* at = obj->transform(); at != nullptr; at = at->parent()) {
    // Each match replaces the one before, so after the walk to the root the highest one is left.
    // The object itself counts as a candidate.
    if (Component* found = FirstOfType(*at->gameObject(), *type)) top = found;
  }
  return top;
}

void GOUtils::RefreshPoolContainer(GameObject* obj, const std::string& prefabName, int count,
                                   const std::string& objName) {
  if (obj == nullptr || prefabName.empty()) return;
  if (auto* pool = obj->GetComponent<GameObjectPoolContainer>()) pool->RefreshPoolContainer(prefabName, count, objName);
}

void GOUtils::SetLocalPosition(GameObject* obj, float x, float y, float z) {
  if (obj == nullptr) return;
  Transform* t = obj->transform();
  t->localPosition = Keep(t->localPosition, x, y, z);
}

void GOUtils::SetPosition(GameObject* obj, float x, float y, float z) {
  if (obj == nullptr) return;
  Transform* t = obj->transform();
  // Kept axes take the current world value here, not the local one that SetLocalPosition keeps.
  t->set_position(Keep(t->position(), x, y, z));
}

void GOUtils::SetLocalEulerAngles(GameObject* obj, float x, float y, float z) {
  if (obj == nullptr) return;
  Transform* t = obj->transform();
  // An angle of -1 keeps the axis; pass 359 for that same rotation.
  t->set_localEulerAngles(Keep(t->localEulerAngles(), x, y, z));
}

void GOUtils::SetLocalScale(GameObject* obj, float x, float y, float z) {
  if (obj == nullptr) return;
  Transform* t = obj->transform();
  // A scale of -1 keeps the axis and does not mirror it.
  t->localScale = Keep(t->localScale, x, y, z);
}

// A null parent makes the call do nothing, so it cannot move an object to the root.
void GOUtils::SetParent(GameObject* obj, GameObject* parent, bool worldPositionStays, float x, float y, float z,
                        const std::string& name) {
  if (obj == nullptr || parent == nullptr) return;
  obj->transform()->SetParent(parent->transform(), worldPositionStays);
  // Must follow the reparenting, as the local position is relative to the new parent. With all
  // three at -1 the position SetParent gave is left alone.
  if (x != -1 || y != -1 || z != -1) SetLocalPosition(obj, x, y, z);
  if (!name.empty()) obj->set_name(name);
}

}  // namespace qv

/*
 * Turns stored call descriptions into method calls and runs them. ReadFunctionGroup works in two
 * passes: it first builds the calls with bare texts and type names, then a deferred step fills in
 * the object references and has each parameter compute its run-time value. Invoke snapshots those
 * values and types once, looks up the method for the target and calls it. An unreadable document
 * shape throws to the loader, while a failure during a call ends in the log.
 */
#include "designer/function_persistent.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/core/log.h"

namespace qv::UDesign {

// Null is allowed: it stores an empty type name and asks for the default of no type.
void FuncParamPersistent::set_type(const PersistedType* t) {
  _typename = t != nullptr ? t->qualifiedName() : std::string();
  value = TypeInternalUtil::GetDefaultValue(t);
}

void FuncParamPersistent::OnAfterDeserialize() {
  const PersistedType* t = type();
  // An unresolved type leaves `value` as it was; the problem shows up later, when Invoke refuses
  // the call.
  if (t == nullptr) return;
  switch (t->kind) {
    case PersistedType::Kind::Text:
      value = _json;
      return;
    case PersistedType::Kind::EngineObject:
      value = _refValue;
      return;
    case PersistedType::Kind::Primitive:
    case PersistedType::Kind::Record:
      try {
        value = t->parse(_json);
      } catch (const std::exception&) {
        value = TypeInternalUtil::GetDefaultValue(t);
      }
      return;
  }
}

void FuncParamPersistent::OnBeforeSerialize() {
  const PersistedType* t = type();
  if (t == nullptr) {
    engine::Debug::LogWarning("type is null");
    _json.clear();
    return;
  }
  switch (t->kind) {
    case PersistedType::Kind::Text:
      // A value that holds no string leaves the stored text unchanged, and the reference case
      // below does the same.
      if (const auto* text = std::any_cast<std::string>(&value)) _json = *text;
      return;
    case PersistedType::Kind::EngineObject:
      if (const auto* ref = std::any_cast<engine::Ref<engine::Object>>(&value)) _refValue = *ref;
      return;
    case PersistedType::Kind::Primitive:
    case PersistedType::Kind::Record:
      // The any must hold the same C++ type as the default before it is formatted, so an empty
      // value or one of another type is first replaced by that default.
      if (!value.has_value() || value.type() != t->makeDefault().type()) value = TypeInternalUtil::GetDefaultValue(t);
      _json = t->format(value);
      return;
  }
}

const engine::TypeInfo::TypedMethod* FunctionPersistent::FindMethod(const engine::Component& target) {
  // The look-up depends only on the target's type: remembered for the target (by its id, which
  // no other object ever has) until the target changes.
  if (target.GetInstanceID() != _methodTarget || _method == nullptr) {
    // A failed look-up leaves `_method` null, so the next call searches again instead of reusing
    // the failure.
    const engine::TypeInfo* owner = engine::TypeRegistry::TypeOf(target);
    if (owner == nullptr) throw std::runtime_error("the target's type has no registered methods");
    _method = owner->FindMethod(_funcName, _parameters);
    _methodTarget = target.GetInstanceID();
    if (_method == nullptr)
      throw std::runtime_error("no method " + _funcName + " of these parameters on " + owner->name());
  }
  return _method;
}

void FunctionPersistent::Invoke() {
  // The callee may clear the group this call belongs to: nothing of this object is used after
  // the call but this copy.
  const std::string funcName = _funcName;
  // The snapshot must come after OnAfterDeserialize has filled the values; a call fired earlier
  // would freeze what they held before.
  if (!_paramsRaw) {
    _paramsRaw.emplace();
    for (const FuncParamPersistent& p : _paramsPersistent) {
      _paramsRaw->push_back(p.value);
      _paramsType.push_back(p.type());
      // The void entry keeps the three lists equally long when a type is unknown. It never reaches
      // the method look-up, because the loop below throws first.
      _parameters.emplace_back(_paramsType.back() != nullptr ? _paramsType.back()->parameter : typeid(void));
    }
  }
  try {
    for (const PersistedType* t : _paramsType)
      if (t == nullptr) throw std::runtime_error("a parameter's type is unknown");
    // The cast gives null both for a missing target and for an object that is not a component; the
    // message tells the two apart.
    auto* target = dynamic_cast<engine::Component*>(_target.get());
    if (target == nullptr) throw std::runtime_error(_target ? "the target is no component" : "no target");
    FindMethod(*target)->call(*target, *_paramsRaw);
  } catch (const std::exception& e) {
    engine::Debug::LogException(e.what());
    engine::Debug::LogError("Invoke method failed:" + funcName);
  }
}

void FunctionGroupPersistent::Invoke() {
  // By index: a call may change the group it belongs to.
  for (size_t i = 0; i < _actions.size(); ++i) _actions[i].Invoke();
}

namespace {

struct StoredRef {
  std::string id;
  std::string component;  // empty: the object itself
};

// An absent or null key means no reference, which is legal; anything else without a "ref" throws.
std::optional<StoredRef> ReadRef(const nlohmann::json& call, const char* key) {
  auto it = call.find(key);
  if (it == call.end() || it->is_null()) return std::nullopt;
  if (!it->is_object() || !it->contains("ref")) throw std::invalid_argument(std::string(key) + " is no reference");
  return StoredRef{it->at("ref").get<std::string>(), it->value("component", std::string())};
}

engine::Object* Resolve(const engine::RefResolver& refs, const std::optional<StoredRef>& ref) {
  if (!ref) return nullptr;
  engine::GameObject* go = refs.Lookup(ref->id);
  if (go == nullptr || ref->component.empty()) return go;
  const engine::TypeInfo* type = engine::TypeRegistry::Find(ref->component);
  if (type == nullptr) return nullptr;
  // With several matching components on the object, the first one GetComponents lists is taken.
  std::vector<engine::Component*> components;
  go->GetComponents(components);
  for (engine::Component* c : components)
    if (type->Matches(*c)) return c;
  return nullptr;
}

}  // namespace

void ReadFunctionGroup(const nlohmann::json& doc, engine::RefResolver& refs,
                       std::function<FunctionGroupPersistent*()> find) {
  if (!doc.is_array()) throw std::invalid_argument("a persisted call group is an array");
  FunctionGroupPersistent* group = find();
  if (group == nullptr) return;
  struct Pending {
    std::optional<StoredRef> target;
    std::vector<std::optional<StoredRef>> params;
  };
  std::vector<Pending> pending;
  // The stored calls replace those already in the group, so reading twice does not double them.
  group->_actions.clear();
  for (const nlohmann::json& call : doc) {
    if (!call.is_object()) throw std::invalid_argument("a persisted call is an object");
    FunctionPersistent f;
    f._funcName = call.value("_funcName", std::string());
    Pending p{ReadRef(call, "_target"), {}};
    for (const nlohmann::json& param : call.value("_paramsPersistent", nlohmann::json::array())) {
      if (!param.is_object()) throw std::invalid_argument("a persisted parameter is an object");
      FuncParamPersistent stored;
      stored._typename = param.value("_typename", std::string());
      stored._json = param.value("_json", std::string());
      f._paramsPersistent.push_back(std::move(stored));
      p.params.push_back(ReadRef(param, "_refValue"));
    }
    group->_actions.push_back(std::move(f));
    pending.push_back(std::move(p));
  }
  // A reference may name an object created later in the document, so look-ups wait. The group is
  // asked for again because its address may have changed or its owner gone by then.
  refs.Defer([find = std::move(find), pending = std::move(pending)](const engine::RefResolver& r) {
    FunctionGroupPersistent* g = find();
    // References are matched to calls by position, so a group whose length has changed is left
    // unresolved.
    if (g == nullptr || g->_actions.size() != pending.size()) return;
    for (size_t i = 0; i < pending.size(); ++i) {
      FunctionPersistent& f = g->_actions[i];
      f._target = Resolve(r, pending[i].target);
      for (size_t k = 0; k < f._paramsPersistent.size(); ++k) {
        // The reference has to be set first, since OnAfterDeserialize copies it into `value` for
        // object types.
        f._paramsPersistent[k]._refValue = Resolve(r, pending[i].params[k]);
        f._paramsPersistent[k].OnAfterDeserialize();
      }
    }
  });
}

}  // namespace qv::UDesign

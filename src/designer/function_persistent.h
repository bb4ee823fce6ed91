// Persisted calls: method calls that designers store as data - a target object, a method name
// and typed parameters - and components fire at run time. A parameter keeps its type by
// qualified name (type_internal_util.h) and its value as text or as an object reference; the
// values are read after loading and written back before saving. A call's method is found only
// among the methods registered for the target's type in the type registry, by name and exact
// parameter types: designer data comes from bundles, so nothing else can be called. Every
// failure (no target, an unknown type, no such method, a callee that throws) is logged and
// swallowed; a failing call in a group does not stop the calls after it. Main thread only.
#pragma once

#include <any>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "designer/type_internal_util.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace qv::UDesign {

class FuncParamPersistent : public engine::SerializationCallbackReceiver {
 public:
  // Resolves the stored type name anew on every read.
  const PersistedType* type() const { return TypeInternalUtil::GetType(_typename); }
  // Stores the type's qualified name and gives the value the type's default.
  void set_type(const PersistedType* t);

  // The value from the stored text or reference; a primitive or record that does not read
  // gets its type's default.
  void OnAfterDeserialize() override;
  // The stored text or reference from the value ("type is null" for a type that does not
  // resolve, whose text is then dropped).
  void OnBeforeSerialize() override;

  std::string _typename;
  std::string _json;
  engine::Ref<engine::Object> _refValue;
  // The run-time value; engine objects are held as Ref<engine::Object>.
  std::any value;
};

class FunctionPersistent {
 public:
  // Calls the method with the parameters' values. The values and types are taken at the first
  // call and reused by every later one; the method found is remembered for the target's type.
  void Invoke();

  engine::Ref<engine::Object> _target;
  std::string _funcName;
  std::vector<FuncParamPersistent> _paramsPersistent;

 private:
  const engine::TypeInfo::TypedMethod* FindMethod(const engine::Component& target);

  std::optional<std::vector<std::any>> _paramsRaw;
  std::vector<const PersistedType*> _paramsType;
  std::vector<std::type_index> _parameters;
  int _methodTarget = 0;
  const engine::TypeInfo::TypedMethod* _method = nullptr;
};

class FunctionGroupPersistent {
 public:
  // Every call in list order.
  void Invoke();
  int Count() const { return static_cast<int>(_actions.size()); }
  void Add(FunctionPersistent func) { _actions.push_back(std::move(func)); }
  void Clear() { _actions.clear(); }
  // Call `index`; throws std::out_of_range outside the list.
  FunctionPersistent& Get(int index) { return _actions.at(static_cast<size_t>(index)); }

  std::vector<FunctionPersistent> _actions;
};

// Reads a stored group from a scene or template document
//   [{"_target": {"ref": "<id>", "component": "<registered type>"}, "_funcName": "<name>",
//     "_paramsPersistent": [{"_typename": "int32, base", "_json": "42", "_refValue": {"ref": "<id>"}}]}]
// into the group `find` gives (null once its owner is gone). A target without "component" is
// the object itself. References resolve once the document's objects exist; the parameters are
// then read (OnAfterDeserialize). Throws std::invalid_argument (or a JSON error) for a shape
// that is not this one.
void ReadFunctionGroup(const nlohmann::json& doc, engine::RefResolver& refs,
                       std::function<FunctionGroupPersistent*()> find);

}  // namespace qv::UDesign

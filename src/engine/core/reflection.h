// The type registry: component type name -> factory, serialisable fields and callable methods.
// Scenes and templates are built through it; so are the parts that call methods by name.
// Registration happens at start-up on the main thread; look-ups are read-only afterwards.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_event.h"
#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object_document.h"
#include "engine/core/rect.h"

namespace engine {

// Resolves the object references of a scene or template once all of its objects exist.
// A reference is written {"ref": "<id>"}, where <id> is the "id" of an object in the document.
class RefResolver {
 public:
  void Define(const std::string& id, GameObject* object) { objects_[id] = object; }
  GameObject* Lookup(const std::string& id) const;
  void Defer(std::function<void(const RefResolver&)> fix) { fixes_.push_back(std::move(fix)); }
  void ResolveAll();

 private:
  std::unordered_map<std::string, GameObject*> objects_;
  std::vector<std::function<void(const RefResolver&)>> fixes_;
};

class TypeInfo {
 public:
  using Factory = std::function<Component*(GameObject&)>;
  using FieldSetter = std::function<void(Component&, const nlohmann::json&, RefResolver&)>;
  using Method = std::function<void(Component&, const std::vector<std::string>&)>;
  // A registered method as callers holding typed values call it (persisted designer calls):
  // its parameter types, decayed, engine objects as pointers (GameObject*); the values it takes,
  // in that order, engine objects as Ref<Object> (a destroyed or mistyped one passes null).
  struct TypedMethod {
    std::vector<std::type_index> parameters;
    std::function<void(Component&, const std::vector<std::any>&)> call;
  };

  const std::string& name() const { return name_; }
  Component* Create(GameObject& object) const { return factory_(object); }
  // Sets a field from its JSON value; false when the type has no such field.
  bool SetField(Component& c, std::string_view field, const nlohmann::json& value, RefResolver& refs) const;
  // Calls a method by name with arguments given as text; false when there is no such method.
  // A text that does not parse as the argument's type throws std::invalid_argument.
  bool Invoke(Component& c, std::string_view method, const std::vector<std::string>& args) const;
  bool HasMethod(std::string_view method) const { return methods_.count(std::string(method)) > 0; }
  // The registered method `name` whose parameters are exactly `parameters`, or null. Only
  // registered methods can be found: designer data comes from bundles.
  const TypedMethod* FindMethod(std::string_view name, const std::vector<std::type_index>& parameters) const;
  // True when the component is of this type (or derives from it).
  bool Matches(const Component& c) const { return is_(c); }

 private:
  template <class>
  friend class TypeBuilder;
  friend class TypeRegistry;
  std::string name_;
  Factory factory_;
  std::function<bool(const Component&)> is_;
  std::map<std::string, FieldSetter, std::less<>> fields_;
  std::map<std::string, Method, std::less<>> methods_;
  std::multimap<std::string, TypedMethod, std::less<>> typed_methods_;
};

// Components that derive fields from their stored ones implement this: scene and template
// building calls OnAfterDeserialize once the component's fields are set and the document's
// references resolved, before the lifecycle starts. An exception it throws is logged.
class SerializationCallbackReceiver {
 public:
  virtual void OnBeforeSerialize() {}
  virtual void OnAfterDeserialize() {}

 protected:
  ~SerializationCallbackReceiver() = default;
};

namespace detail {
// A JSON value as a field of numeric type T (enums by their underlying type): a value of
// another type, or a number T cannot hold, throws std::invalid_argument.
template <class T>
T JsonFieldNumber(const nlohmann::json& value) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(JsonFieldNumber<std::underlying_type_t<T>>(value));
  } else {
    if (!JsonNumberFits<T>(value)) {
      throw std::invalid_argument(
          std::string(value.is_number() ? "number out of range for " : "expected a number for ") +
          (std::is_integral_v<T> ? "an integer field" : "a number field"));
    }
    return value.get<T>();
  }
}

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsRefList : std::false_type {};
template <class T>
struct IsRefList<std::vector<Ref<T>>> : std::true_type {
  using Target = T;
};

// The object or component `id` names in the document, as a Target; an id that names no object
// is logged against the object `owner` sits on.
template <class Target>
Target* LookupRef(const RefResolver& r, const std::string& id, const Component& owner) {
  GameObject* go = r.Lookup(id);
  if (go == nullptr) {
    Debug::LogError("reference to an object that does not exist: \"" + id + "\" (on \"" + owner.gameObject()->name() +
                    "\")");
    return nullptr;
  }
  if constexpr (std::is_same_v<Target, GameObject>) {
    return go;
  } else {
    return go->GetComponent<Target>();
  }
}

// Whether a method's argument of type A can be given as text.
template <class A>
constexpr bool kTextArgument = std::is_same_v<std::decay_t<A>, std::string> || std::is_arithmetic_v<std::decay_t<A>> ||
                               std::is_enum_v<std::decay_t<A>>;

// A typed call's value as an argument of type A (see TypeInfo::TypedMethod).
template <class A>
std::decay_t<A> TypedArgument(const std::any& value) {
  using D = std::decay_t<A>;
  if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>) {
    return dynamic_cast<D>(std::any_cast<const Ref<Object>&>(value).get());
  } else {
    return std::any_cast<const D&>(value);
  }
}

template <class A>
A ParseArgument(const std::string& text) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, std::string>) {
    return text;
  } else if constexpr (std::is_same_v<D, bool>) {
    if (text == "true" || text == "True" || text == "1") return true;
    if (text == "false" || text == "False" || text == "0") return false;
    throw std::invalid_argument("not a boolean: " + text);
  } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
    size_t used = 0;
    long long v = std::stoll(text, &used);
    if (used != text.size()) throw std::invalid_argument("not an integer: " + text);
    return static_cast<D>(v);
  } else if constexpr (std::is_floating_point_v<D>) {
    size_t used = 0;
    double v = std::stod(text, &used);
    if (used != text.size()) throw std::invalid_argument("not a number: " + text);
    return static_cast<D>(v);
  } else {
    static_assert(sizeof(D) == 0, "unsupported argument type for a method called by name");
  }
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Takes over the fields and methods of the registered base type `baseName` (registered
  // before, and a base of T), so that a derived component reads its base's document fields.
  TypeBuilder& Inherits(std::string_view baseName);

  // A field set from its JSON value: plain values through from_json, references to objects or
  // components of the document ({"ref": "<id>"}) and lists of such references.
  template <class F>
  TypeBuilder& Field(std::string name, F T::*member) {
    info_.fields_[std::move(name)] = [member](Component& c, const nlohmann::json& v, RefResolver& refs) {
      T& self = static_cast<T&>(c);
      if constexpr (detail::IsRef<F>::value) {
        using Target = typename detail::IsRef<F>::Target;
        if (!v.is_object() || !v.contains("ref")) return;
        std::string id = v.at("ref").get<std::string>();
        Ref<T> owner(&self);
        refs.Defer([owner, member, id](const RefResolver& r) {
          if (Target* target = owner ? detail::LookupRef<Target>(r, id, *owner.get()) : nullptr) {
            owner.get()->*member = target;
          }
        });
      } else if constexpr (detail::IsRefList<F>::value) {
        using Target = typename detail::IsRefList<F>::Target;
        std::vector<std::string> ids;
        for (const auto& item : v)
          ids.push_back(item.is_object() && item.contains("ref") ? item.at("ref").get<std::string>() : "");
        Ref<T> owner(&self);
        refs.Defer([owner, member, ids = std::move(ids)](const RefResolver& r) {
          if (!owner) return;
          F& list = owner.get()->*member;
          list.clear();
          for (const std::string& id : ids) {
            list.emplace_back(id.empty() ? nullptr : detail::LookupRef<Target>(r, id, *owner.get()));
          }
        });
      } else if constexpr ((std::is_arithmetic_v<F> && !std::is_same_v<F, bool>) || std::is_enum_v<F>) {
        self.*member = detail::JsonFieldNumber<F>(v);
      } else {
        self.*member = v.get<F>();
      }
    };
    return *this;
  }

  // A field written through a setter of the component, from the setter's parameter type.
  template <class V>
  TypeBuilder& Property(std::string name, void (T::*setter)(V)) {
    info_.fields_[std::move(name)] = [setter](Component& c, const nlohmann::json& v, RefResolver&) {
      (static_cast<T&>(c).*setter)(v.get<std::decay_t<V>>());
    };
    return *this;
  }

  // A field with its own reading of the JSON value (asset references, for example).
  TypeBuilder& Custom(std::string name, std::function<void(T&, const nlohmann::json&, RefResolver&)> set) {
    info_.fields_[std::move(name)] = [set = std::move(set)](Component& c, const nlohmann::json& v, RefResolver& refs) {
      set(static_cast<T&>(c), v, refs);
    };
    return *this;
  }

  // An engine event of the component (reached through `event`), filled with the document's
  // persistent calls (format in engine_event.h).
  template <class E>
  TypeBuilder& Event(std::string name, E& (T::*event)()) {
    static_assert(std::is_base_of_v<EngineEventBase, E>);
    info_.fields_[name] = [event, where = info_.name() + "." + name](Component& c, const nlohmann::json& v,
                                                                     RefResolver& refs) {
      Ref<T> owner(&static_cast<T&>(c));
      ReadPersistentCalls(v, refs, "\"" + c.gameObject()->name() + "\"." + where,
                          [owner, event]() -> EngineEventBase* { return owner ? &(owner.get()->*event)() : nullptr; });
    };
    return *this;
  }

  // A method called by name: with text arguments when every argument can be given as text, and
  // with typed values always (overloads of one name are told apart by their parameter types).
  template <class R, class... A>
  TypeBuilder& Method(std::string name, R (T::*method)(A...)) {
    if constexpr ((detail::kTextArgument<A> && ...)) {
      info_.methods_[name] = [method](Component& c, const std::vector<std::string>& args) {
        if (args.size() != sizeof...(A)) throw std::invalid_argument("wrong number of arguments");
        Call(static_cast<T&>(c), method, args, std::index_sequence_for<A...>{});
      };
    }
    TypeInfo::TypedMethod typed{{std::type_index(typeid(std::decay_t<A>))...},
                                [method](Component& c, const std::vector<std::any>& args) {
                                  if (args.size() != sizeof...(A))
                                    throw std::invalid_argument("wrong number of arguments");
                                  CallTyped(static_cast<T&>(c), method, args, std::index_sequence_for<A...>{});
                                }};
    auto [from, to] = info_.typed_methods_.equal_range(name);
    for (auto it = from; it != to; ++it) {
      if (it->second.parameters == typed.parameters) {
        it->second = std::move(typed);
        return *this;
      }
    }
    info_.typed_methods_.emplace(std::move(name), std::move(typed));
    return *this;
  }

 private:
  template <class R, class... A, size_t... I>
  static void CallTyped(T& self, R (T::*method)(A...), const std::vector<std::any>& args, std::index_sequence<I...>) {
    (self.*method)(detail::TypedArgument<A>(args[I])...);
  }
  template <class R, class... A, size_t... I>
  static void Call(T& self, R (T::*method)(A...), const std::vector<std::string>& args, std::index_sequence<I...>) {
    (self.*method)(detail::ParseArgument<A>(args[I])...);
  }
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  // Registers component type T under `name` (a second registration replaces the first).
  template <class T>
  static TypeBuilder<T> Register(std::string name) {
    TypeInfo& info = Slot(name);
    info.name_ = name;
    info.factory_ = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
    info.is_ = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    info.fields_.clear();
    info.methods_.clear();
    info.typed_methods_.clear();
    Index(typeid(T), info);
    return TypeBuilder<T>(info);
  }
  static const TypeInfo* Find(std::string_view name);
  // The registered type of a component (the most derived registered one), or null.
  static const TypeInfo* TypeOf(const Component& c);

 private:
  static TypeInfo& Slot(const std::string& name);
  static void Index(std::type_index type, TypeInfo& info);
};

}  // namespace engine

namespace engine {
// JSON forms of the value types used by scene and template fields: [x, y(, z(, w))], [r, g, b(, a)]
// and rects [x, y, width, height]; components that are no numbers or do not fit a float throw.
inline void from_json(const nlohmann::json& j, Vector2& v) {
  v = {detail::JsonFieldNumber<float>(j.at(0)), detail::JsonFieldNumber<float>(j.at(1))};
}
inline void from_json(const nlohmann::json& j, Vector3& v) {
  v = {detail::JsonFieldNumber<float>(j.at(0)), detail::JsonFieldNumber<float>(j.at(1)),
       detail::JsonFieldNumber<float>(j.at(2))};
}
inline void from_json(const nlohmann::json& j, Vector4& v) {
  v = {detail::JsonFieldNumber<float>(j.at(0)), detail::JsonFieldNumber<float>(j.at(1)),
       detail::JsonFieldNumber<float>(j.at(2)), detail::JsonFieldNumber<float>(j.at(3))};
}
inline void from_json(const nlohmann::json& j, Color& c) {
  c = {detail::JsonFieldNumber<float>(j.at(0)), detail::JsonFieldNumber<float>(j.at(1)),
       detail::JsonFieldNumber<float>(j.at(2)), j.size() > 3 ? detail::JsonFieldNumber<float>(j.at(3)) : 1.f};
}
inline void from_json(const nlohmann::json& j, Rect& r) {
  r = {detail::JsonFieldNumber<float>(j.at(0)), detail::JsonFieldNumber<float>(j.at(1)),
       detail::JsonFieldNumber<float>(j.at(2)), detail::JsonFieldNumber<float>(j.at(3))};
}
// [left, right, top, bottom] or {"left": .., "right": .., "top": .., "bottom": ..}.
inline void from_json(const nlohmann::json& j, RectOffset& o) {
  if (j.is_object()) {
    auto side = [&j](const char* key) { return j.contains(key) ? detail::JsonFieldNumber<int>(j.at(key)) : 0; };
    o = {side("left"), side("right"), side("top"), side("bottom")};
  } else {
    o = {detail::JsonFieldNumber<int>(j.at(0)), detail::JsonFieldNumber<int>(j.at(1)),
         detail::JsonFieldNumber<int>(j.at(2)), detail::JsonFieldNumber<int>(j.at(3))};
  }
}
template <class T>
TypeBuilder<T>& TypeBuilder<T>::Inherits(std::string_view baseName) {
  const TypeInfo* base = TypeRegistry::Find(baseName);
  if (base == nullptr) throw std::logic_error("base type " + std::string(baseName) + " is not registered");
  for (const auto& [name, setter] : base->fields_) info_.fields_.emplace(name, setter);
  for (const auto& [name, method] : base->methods_) info_.methods_.emplace(name, method);
  for (const auto& [name, method] : base->typed_methods_) info_.typed_methods_.emplace(name, method);
  return *this;
}

}  // namespace engine

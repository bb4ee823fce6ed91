// The types persisted designer calls name, by qualified name: "<full name>, <module>[, more]",
// where only the first two parts count ("int32, base", "engine.Vector3, engine",
// "qv.UDesign.Actor, qv"). Each type says how its values are read from the stored text and
// written back: primitives by their text form, texts as they are, engine objects through the
// stored object reference, and records (vectors, colours, rects) in their JSON form, an object
// of their fields by name. Modules: "base" (bool, char, int8..uint64, intptr, uintptr, float,
// double, string), "engine" (vectors, colour, rect, and the object kinds), and the system's own
// "qv" and "qv-firstpass", searched in that order when a type is not in the module its name
// gives. Types are registered at start-up on the main thread; look-ups are read-only after.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/object.h"

namespace qv::UDesign {

// A type of a persisted parameter.
struct PersistedType {
  enum class Kind { Primitive, Text, EngineObject, Record };

  std::string fullName;
  std::string module;
  Kind kind = Kind::Primitive;
  // What a method parameter of this type is (engine objects as pointers).
  std::type_index parameter = typeid(void);
  // A new value made the default way; none for engine object types.
  std::function<std::any()> makeDefault;
  // Primitives and records: the value of a text (throws when it does not read), and its text.
  std::function<std::any(const std::string&)> parse;
  std::function<std::string(const std::any&)> format;

  std::string qualifiedName() const { return fullName + ", " + module; }
};

class TypeInternalUtil {
 public:
  // The fallback modules, searched in order: the main game module, then the first-pass one.
  static const std::vector<std::string> _assemblys;
  static constexpr char _sepa = ',';

  // The type a qualified name names, or null. A name without a module logs
  // "unknow typename:" and the name.
  static const PersistedType* GetType(std::string_view typeName);
  // A new value of the type made the default way; none for a null type or an engine object type.
  static std::any GetDefaultValue(const PersistedType* type);

  // Adds (or replaces) a type.
  static void Register(PersistedType type);
  // Adds engine object type T of `module` under `fullName`.
  template <class T>
  static void RegisterObjectType(std::string fullName, std::string module) {
    Register(ObjectType<T>(std::move(fullName), std::move(module)));
  }
  // Engine object type T of `module` under `fullName`.
  template <class T>
  static PersistedType ObjectType(std::string fullName, std::string module) {
    PersistedType t;
    t.fullName = std::move(fullName);
    t.module = std::move(module);
    t.kind = PersistedType::Kind::EngineObject;
    t.parameter = typeid(T*);
    return t;
  }
};

}  // namespace qv::UDesign

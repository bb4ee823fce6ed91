/*
 * Keeps a table of types by module and then by full name, and resolves qualified names against it.
 * The table is built with its basic types on first use; Register adds to it or replaces entries,
 * and GetType reads it. Each entry carries closures that make, read and write values as std::any,
 * so callers can handle a value without knowing its C++ type.
 */
#include "designer/type_internal_util.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/rect.h"

namespace qv::UDesign {

namespace {

using Types = std::map<std::string, std::map<std::string, PersistedType, std::less<>>, std::less<>>;

// Strips spaces and tabs only. The result is a view into the argument's characters, so the text
// behind it must outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Whole numbers: the whole text, in range.
template <class T>
T ParseInteger(const std::string& text) {
  T v{};
  const std::string_view t = Trim(text);
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // from_chars stops at the first character it cannot use, so comparing end with the end of the
  // text rejects "12px". A number too large for T, such as 300 for uint8, is reported through ec.
  if (ec != std::errc() || end != t.data() + t.size() || t.empty()) throw std::invalid_argument("not a number");
  return v;
}

template <class T>
T ParseFloat(const std::string& text) {
  const std::string_view t = Trim(text);
  size_t used = 0;
  const double v = std::stod(std::string(t), &used);
  // stod also accepts a number followed by other text; used tells how much it read, so "1.5x"
  // stops at 3 of 4 characters and is rejected. Empty text makes stod itself throw.
  if (used != t.size()) throw std::invalid_argument("not a number");
  return static_cast<T>(v);
}

// Builds the entry for a basic type, choosing its text form at compile time. The char branch does
// not catch int8_t, which is a signed char and a distinct type, so int8 reads and writes as a
// number.
template <class T>
PersistedType Primitive(const char* name) {
  PersistedType t;
  t.fullName = name;
  t.module = "base";
  t.parameter = typeid(T);
  t.makeDefault = [] { return std::any(T{}); };
  if constexpr (std::is_same_v<T, bool>) {
    t.parse = [](const std::string& text) {
      const std::string_view v = Trim(text);
      if (v == "true" || v == "True") return std::any(true);
      if (v == "false" || v == "False") return std::any(false);
      throw std::invalid_argument("not a boolean");
    };
    t.format = [](const std::any& v) { return std::string(std::any_cast<bool>(v) ? "true" : "false"); };
  } else if constexpr (std::is_same_v<T, char>) {
    t.parse = [](const std::string& text) {
      // Not trimmed, unlike the other primitives: a single space is a valid character here.
      if (text.size() != 1) throw std::invalid_argument("not one character");
      return std::any(text[0]);
    };
    t.format = [](const std::any& v) { return std::string(1, std::any_cast<char>(v)); };
  } else if constexpr (std::is_floating_point_v<T>) {
    t.parse = [](const std::string& text) { return std::any(ParseFloat<T>(text)); };
    // The float is widened to double before it is written, so 0.1f becomes 0.10000000149011612,
    // which reads back as the same float.
    t.format = [](const std::any& v) { return nlohmann::json(std::any_cast<T>(v)).dump(); };
  } else {
    t.parse = [](const std::string& text) { return std::any(ParseInteger<T>(text)); };
    t.format = [](const std::any& v) { return std::to_string(std::any_cast<T>(v)); };
  }
  return t;
}

// A record read from and written as a JSON object of its fields by name.
template <class T>
PersistedType Record(const char* name, const std::vector<const char*>& fields, float T::*const* members) {
  // The closures copy the field names but keep only the pointer to members, so that array must
  // live as long as the entry and have one member for each name, in the same order.
  PersistedType t;
  t.fullName = name;
  t.module = "engine";
  t.kind = PersistedType::Kind::Record;
  t.parameter = typeid(T);
  t.makeDefault = [] { return std::any(T{}); };
  t.parse = [fields, members](const std::string& text) {
    const nlohmann::json doc = nlohmann::json::parse(text);
    if (!doc.is_object()) throw std::invalid_argument("not a JSON object");
    T value{};
    // A field absent from the object keeps its value from T{}, and unknown fields are ignored:
    // {"x": 2} read as a Vector2 sets x alone.
    for (size_t i = 0; i < fields.size(); ++i)
      if (auto it = doc.find(fields[i]); it != doc.end()) value.*members[i] = it->template get<float>();
    return std::any(value);
  };
  t.format = [fields, members](const std::any& v) {
    // The any must hold exactly T; any other content throws std::bad_any_cast.
    const T& value = std::any_cast<const T&>(v);
    nlohmann::json doc = nlohmann::json::object();
    for (size_t i = 0; i < fields.size(); ++i) doc[fields[i]] = value.*members[i];
    return doc.dump();
  };
  return t;
}

Types MakeBuiltins() {
  Types types;
  // operator[] copies the two names as keys before the assignment moves t into its slot.
  auto add = [&types](PersistedType t) { types[t.module][t.fullName] = std::move(t); };
  add(Primitive<bool>("bool"));
  add(Primitive<char>("char"));
  add(Primitive<int8_t>("int8"));
  add(Primitive<uint8_t>("uint8"));
  add(Primitive<int16_t>("int16"));
  add(Primitive<uint16_t>("uint16"));
  add(Primitive<int32_t>("int32"));
  add(Primitive<uint32_t>("uint32"));
  add(Primitive<int64_t>("int64"));
  add(Primitive<uint64_t>("uint64"));
  add(Primitive<intptr_t>("intptr"));
  add(Primitive<uintptr_t>("uintptr"));
  add(Primitive<float>("float"));
  add(Primitive<double>("double"));
  // Has no parse or format, because a text is its own stored form; code that uses those closures
  // must look at kind first.
  PersistedType text;
  text.fullName = "string";
  text.module = "base";
  text.kind = PersistedType::Kind::Text;
  text.parameter = typeid(std::string);
  text.makeDefault = [] { return std::any(std::string()); };
  add(std::move(text));

  using engine::Color;
  using engine::Rect;
  using engine::Vector2;
  using engine::Vector3;
  using engine::Vector4;
  // These arrays are static because the Record closures go on pointing to them after this function
  // returns.
  static constexpr float Vector2::*v2[] = {&Vector2::x, &Vector2::y};
  static constexpr float Vector3::*v3[] = {&Vector3::x, &Vector3::y, &Vector3::z};
  static constexpr float Vector4::*v4[] = {&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w};
  static constexpr float Color::*rgba[] = {&Color::r, &Color::g, &Color::b, &Color::a};
  static constexpr float Rect::*rect[] = {&Rect::x, &Rect::y, &Rect::width, &Rect::height};
  add(Record<Vector2>("engine.Vector2", {"x", "y"}, v2));
  add(Record<Vector3>("engine.Vector3", {"x", "y", "z"}, v3));
  add(Record<Vector4>("engine.Vector4", {"x", "y", "z", "w"}, v4));
  add(Record<Color>("engine.Color", {"r", "g", "b", "a"}, rgba));
  add(Record<Rect>("engine.Rect", {"x", "y", "width", "height"}, rect));
  // Uses ObjectType with add, not RegisterObjectType: Register calls AllTypes, whose static table
  // is still being initialised while this function runs.
  add(TypeInternalUtil::ObjectType<engine::Object>("engine.Object", "engine"));
  add(TypeInternalUtil::ObjectType<engine::GameObject>("engine.GameObject", "engine"));
  add(TypeInternalUtil::ObjectType<engine::Component>("engine.Component", "engine"));
  add(TypeInternalUtil::ObjectType<engine::Transform>("engine.Transform", "engine"));
  return types;
}

// Built on the first call, so a Register call finds the basic types already in place and can
// replace them, whichever code runs first.
Types& AllTypes() {
  static Types types = MakeBuiltins();
  return types;
}

// The transparent comparator lets the maps be searched by string_view without making a string. The
// pointer stays valid while other types are added, since map nodes do not move.
const PersistedType* Lookup(std::string_view module, std::string_view fullName) {
  const Types& types = AllTypes();
  auto m = types.find(module);
  if (m == types.end()) return nullptr;
  auto t = m->second.find(fullName);
  return t == m->second.end() ? nullptr : &t->second;
}

}  // namespace

const std::vector<std::string> TypeInternalUtil::_assemblys = {"qv", "qv-firstpass"};

void TypeInternalUtil::Register(PersistedType type) {
  std::string module = type.module;
  std::string name = type.fullName;
  // Creates the module when it is new. Replacing a type assigns into the same node, so pointers
  // given out earlier then see the new content.
  AllTypes()[std::move(module)][std::move(name)] = std::move(type);
}

// "engine.Vector3, engine, x" gives the full name "engine.Vector3" and the module "engine"; the
// rest is ignored. A type found in neither its module nor the fallbacks gives null without a log
// entry.
const PersistedType* TypeInternalUtil::GetType(std::string_view typeName) {
  if (typeName.empty()) return nullptr;
  const size_t first = typeName.find(_sepa);
  if (first == std::string_view::npos) {
    engine::Debug::LogError("unknow typename:" + std::string(typeName));
    return nullptr;
  }
  const std::string_view fullName = Trim(typeName.substr(0, first));
  std::string_view module = typeName.substr(first + 1);
  // Without a second comma find gives npos, and substr then takes all that is left.
  module = Trim(module.substr(0, module.find(_sepa)));
  if (const PersistedType* t = Lookup(module, fullName)) return t;
  // A module this program does not have counts as one without the type.
  for (const std::string& fallback : _assemblys)
    if (const PersistedType* t = Lookup(fallback, fullName)) return t;
  return nullptr;
}

std::any TypeInternalUtil::GetDefaultValue(const PersistedType* type) {
  if (type == nullptr || !type->makeDefault) return {};
  return type->makeDefault();
}

}  // namespace qv::UDesign

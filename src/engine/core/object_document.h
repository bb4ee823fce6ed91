// Checks scene and template object documents (format in template.h) before anything is built
// from them: documents come from bundles, so every value the builder reads must have its type
// and fit its field, and object trees are bounded in depth (the builder recurses over them).
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

// Deepest nesting of objects through "children" that a document may have (its roots are depth 1).
inline constexpr int kMaxObjectDepth = 64;

// What is wrong with an object document, as "<where>: <what>" (where is the key path from the
// document's root, named `where`, such as "objects[0].children[2].layer"), or the empty text
// when it can be built. Component field values are not checked here: their setters refuse
// what does not fit them.
std::string CheckObjectDocument(const nlohmann::json& object, const std::string& where = "object");

// The same for a scene document: {"objects": [ ...object documents... ]}.
std::string CheckSceneDocument(const nlohmann::json& scene);

// Whether a JSON value is a number that T can hold: an integer within range for integral
// types, any number within range for floating-point types.
template <class T>
bool JsonNumberFits(const nlohmann::json& value) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
  if constexpr (std::is_integral_v<T>) {
    if (value.is_number_unsigned()) return std::in_range<T>(value.get<uint64_t>());
    if (value.is_number_integer()) return std::in_range<T>(value.get<int64_t>());
    return false;
  } else {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    return number >= -std::numeric_limits<T>::max() && number <= std::numeric_limits<T>::max();
  }
}

}  // namespace engine

/*
 * Walks a parsed document depth first and returns the first problem found as text, the empty text
 * meaning none. Both public checks lead into CheckObject, which tests an object's own keys, then
 * its components, then its children by calling itself. The key path grows on the way down, so a
 * message names the exact spot. Absent keys pass, and keys not listed here are ignored.
 */
#include "engine/core/object_document.h"

#include <string_view>

namespace engine {

namespace {

// Names a key of the object at `where`.
std::string At(const std::string& where, std::string_view key) { return where + "." + std::string(key); }

std::string Item(const std::string& where, size_t index) { return where + "[" + std::to_string(index) + "]"; }

// The problem with an optional key of `object`, or nothing. `fits` tells a right value.
template <class Fits>
std::string CheckKey(const nlohmann::json& object, const std::string& where, const char* key, Fits fits,
                     const char* expected) {
  const auto it = object.find(key);
  // Absent is fine, but a key that is present with null is still tested: "name": null gives "must
  // be a text".
  if (it == object.end() || fits(*it)) return {};
  return At(where, key) + ": must be " + expected;
}

bool IsText(const nlohmann::json& v) { return v.is_string(); }
bool IsBoolean(const nlohmann::json& v) { return v.is_boolean(); }
bool IsObject(const nlohmann::json& v) { return v.is_object(); }
// Refuses fractions and floats such as 3.0, as well as 2147483648, one past the largest 32-bit
// int.
bool IsInt(const nlohmann::json& v) { return JsonNumberFits<int>(v); }
bool IsVector3(const nlohmann::json& v) {
  if (!v.is_array() || v.size() != 3) return false;
  for (const auto& component : v)
    if (!JsonNumberFits<float>(component)) return false;
  return true;
}

std::string CheckComponents(const nlohmann::json& components, const std::string& where) {
  if (!components.is_array()) return where + ": must be an array";
  for (size_t i = 0; i < components.size(); ++i) {
    const nlohmann::json& spec = components[i];
    const std::string at = Item(where, i);
    if (!spec.is_object()) return at + ": must be an object";
    // The list is built in full before the loop starts, so all three checks run; their order
    // decides which problem is reported.
    for (std::string problem :
         {CheckKey(spec, at, "type", IsText, "a text"), CheckKey(spec, at, "enabled", IsBoolean, "true or false"),
          CheckKey(spec, at, "fields", IsObject, "an object")}) {
      if (!problem.empty()) return problem;
    }
  }
  return {};
}

std::string CheckObject(const nlohmann::json& object, const std::string& where, int depth) {
  if (!object.is_object()) return where + ": must be an object";
  // Tested before the children are visited, so this check also bounds its own recursion: depth 64
  // passes, and an object at depth 65 is refused without looking at its keys.
  if (depth > kMaxObjectDepth) return where + ": objects nested deeper than " + std::to_string(kMaxObjectDepth);
  for (std::string problem :
       {CheckKey(object, where, "name", IsText, "a text"),
        CheckKey(object, where, "active", IsBoolean, "true or false"), CheckKey(object, where, "tag", IsText, "a text"),
        CheckKey(object, where, "layer", IsInt, "an integer that fits 32 bits"),
        CheckKey(object, where, "id", IsText, "a text"),
        CheckKey(object, where, "position", IsVector3, "[x, y, z] within float range"),
        CheckKey(object, where, "rotation", IsVector3, "[x, y, z] within float range"),
        CheckKey(object, where, "scale", IsVector3, "[x, y, z] within float range")}) {
    if (!problem.empty()) return problem;
  }
  if (const auto it = object.find("components"); it != object.end()) {
    if (std::string problem = CheckComponents(*it, At(where, "components")); !problem.empty()) return problem;
  }
  const auto children = object.find("children");
  if (children == object.end()) return {};
  const std::string at = At(where, "children");
  if (!children->is_array()) return at + ": must be an array";
  for (size_t i = 0; i < children->size(); ++i) {
    // Item extends the path already ending in ".children", giving for example
    // "objects[0].children[2]".
    if (std::string problem = CheckObject((*children)[i], Item(at, i), depth + 1); !problem.empty()) return problem;
  }
  return {};
}

}  // namespace

std::string CheckObjectDocument(const nlohmann::json& object, const std::string& where) {
  return CheckObject(object, where, 1);
}

std::string CheckSceneDocument(const nlohmann::json& scene) {
  const auto objects = scene.find("objects");
  // A scene without "objects" counts as an empty one.
  if (objects == scene.end()) return {};
  if (!objects->is_array()) return "objects: must be an array";
  for (size_t i = 0; i < objects->size(); ++i) {
    // Each root starts again at depth 1, so the nesting limit holds per tree and not for the scene
    // as a whole.
    if (std::string problem = CheckObjectDocument((*objects)[i], Item("objects", i)); !problem.empty()) return problem;
  }
  return {};
}

}  // namespace engine

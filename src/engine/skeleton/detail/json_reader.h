// Typed reads of the JSON documents of skeletons and atlases. Anything that is not what it must
// be throws FormatError with a message naming where it is ("bone \"arm\": x is not a finite
// number"); the parsers turn it into their error text. Internal to the skeleton module.
#pragma once

#include <cmath>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine::skeleton_detail {

struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline const nlohmann::json& EmptyArray() {
  static const nlohmann::json empty = nlohmann::json::array();
  return empty;
}

// The object `value` is, or a FormatError.
inline const nlohmann::json& ObjectOf(const nlohmann::json& value, const std::string& where) {
  if (!value.is_object()) throw FormatError(where + " is not an object");
  return value;
}

// The array under `key`; the empty array when the key is absent and not required.
inline const nlohmann::json& ArrayAt(const nlohmann::json& object, const char* key, const std::string& where,
                                     bool required = false) {
  auto it = object.find(key);
  if (it == object.end() || (it->is_null() && !required)) {
    if (required) throw FormatError(where + ": \"" + key + "\" is missing");
    return EmptyArray();
  }
  if (!it->is_array()) throw FormatError(where + ": \"" + key + "\" is not an array");
  return *it;
}

// The finite number under `key`, or `fallback` when the key is absent.
inline float NumberAt(const nlohmann::json& object, const char* key, float fallback, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number()) throw FormatError(where + ": \"" + key + "\" is not a number");
  const double v = it->get<double>();
  if (!std::isfinite(v) || std::fabs(v) > 1e30) throw FormatError(where + ": \"" + key + "\" is not a finite number");
  return static_cast<float>(v);
}

inline int IntAt(const nlohmann::json& object, const char* key, int fallback, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number_integer()) throw FormatError(where + ": \"" + key + "\" is not an integer");
  const auto v = it->get<int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) throw FormatError(where + ": \"" + key + "\" is out of range");
  return static_cast<int>(v);
}

// The text under `key`; `fallback` when absent (a required key must be there and not empty).
inline std::string TextAt(const nlohmann::json& object, const char* key, const std::string& where, bool required,
                          std::string fallback = {}) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) {
    if (required) throw FormatError(where + ": \"" + key + "\" is missing");
    return fallback;
  }
  if (!it->is_string()) throw FormatError(where + ": \"" + key + "\" is not a text");
  std::string text = it->get<std::string>();
  if (required && text.empty()) throw FormatError(where + ": \"" + key + "\" is empty");
  return text;
}

// [r, g, b] or [r, g, b, a] of finite numbers under `key`; `fallback` when absent.
inline Color ColorAt(const nlohmann::json& object, const char* key, Color fallback, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_array() || it->size() < 3 || it->size() > 4) throw FormatError(where + ": \"" + key + "\" is no colour");
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& v = (*it)[i];
    if (!v.is_number() || !std::isfinite(v.get<double>())) throw FormatError(where + ": \"" + key + "\" is no colour");
    c[i] = v.get<float>();
  }
  return {c[0], c[1], c[2], c[3]};
}

}  // namespace engine::skeleton_detail

// Java maps of texts for the SDK calls that take one (java.util.HashMap through the bridge).
// Raises engine::AndroidJavaException as the bridge does; main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/android/android_java_object.h"

namespace qv {

using JavaMapEntries = std::vector<std::pair<std::string, std::string>>;

// Replaces the contents of `map` by `entries`, in order ("clear", then "put" each).
void FillJavaMap(const engine::AndroidJavaObject& map, const JavaMapEntries& entries);
// A new map holding `entries`.
engine::AndroidJavaObject NewJavaMap(const JavaMapEntries& entries);

}  // namespace qv

/*
 * Copies text pairs into a Java map, one bridge call per entry; for a repeated key the last value
 * stays.
 */
#include "platform/java_map.h"

namespace qv {

void FillJavaMap(const engine::AndroidJavaObject& map, const JavaMapEntries& entries) {
  map.Call("clear");
  for (const auto& [key, value] : entries) map.Call("put", key, value);
}

engine::AndroidJavaObject NewJavaMap(const JavaMapEntries& entries) {
  engine::AndroidJavaObject map("java.util.HashMap");
  FillJavaMap(map, entries);
  return map;
}

}  // namespace qv

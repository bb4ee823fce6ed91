// A keyed curve: keys of (time, value) with an in and an out tangent each, evaluated between
// neighbouring keys as a cubic Hermite spline. Before the first key the curve holds the first
// value, after the last the last one; an empty curve is 0 everywhere. JSON form:
// {"keys": [[time, value], [time, value, inTangent, outTangent], ...]} (keys sorted on reading).
// Plain value, any thread.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  float Evaluate(float time) const;
  // Adds a key with flat tangents, in time order; returns its index, -1 when a key already has
  // that time or the values are not finite.
  int AddKey(float time, float value);
  int length() const { return static_cast<int>(keys_.size()); }
  const std::vector<Keyframe>& keys() const { return keys_; }

 private:
  std::vector<Keyframe> keys_;  // by time
};

// Keys that are not numbers, or fewer than two numbers, throw nlohmann::json errors.
void from_json(const nlohmann::json& j, AnimationCurve& curve);
void to_json(nlohmann::json& j, const AnimationCurve& curve);

}  // namespace engine

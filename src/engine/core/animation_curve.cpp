/*
 * Keeps keys sorted by time and interpolates between the two that surround a given time. Evaluate
 * relies on that order for its binary search, so the constructor sorts and AddKey inserts in
 * place. Reading JSON goes through the same constructor.
 */
#include "engine/core/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Stable, so keys with equal times keep the order they were given in.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // Written as a negation so that a NaN time also ends here, with the first value.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // Finds the first key later than `time`. The checks above rule out both ends, so `next - 1` is
  // valid, and `span` is above 0 even when keys share a time.
  const auto next =
      std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const float span = b.time - a.time;
  const float s = (time - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  // Hermite weights; tangents are slopes per unit of time, hence the factor `span`. With flat keys
  // (0, 0) and (2, 10), time 1 gives s = 0.5, h01 = 0.5 and the value 5.
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

int AnimationCurve::AddKey(float time, float value) {
  if (!std::isfinite(time) || !std::isfinite(value)) return -1;
  const auto at =
      std::lower_bound(keys_.begin(), keys_.end(), time, [](const Keyframe& k, float t) { return k.time < t; });
  if (at != keys_.end() && at->time == time) return -1;
  const auto index = at - keys_.begin();
  keys_.insert(at, Keyframe{time, value, 0, 0});
  return static_cast<int>(index);
}

void from_json(const nlohmann::json& j, AnimationCurve& curve) {
  std::vector<Keyframe> keys;
  for (const nlohmann::json& k : j.at("keys")) {
    Keyframe key{k.at(0).get<float>(), k.at(1).get<float>(), 0, 0};
    // A key with two or three numbers keeps flat tangents; a third number alone is ignored.
    if (k.size() >= 4) key.inTangent = k.at(2).get<float>(), key.outTangent = k.at(3).get<float>();
    keys.push_back(key);
  }
  curve = AnimationCurve(std::move(keys));
}

void to_json(nlohmann::json& j, const AnimationCurve& curve) {
  nlohmann::json keys = nlohmann::json::array();
  for (const Keyframe& k : curve.keys()) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
  j = {{"keys", std::move(keys)}};
}

}  // namespace engine

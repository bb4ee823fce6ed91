// Our JSON skeleton format, read into skeleton data. Every list keeps its order:
//
//   {"bones": [{"name": "root"},
//              {"name": "arm", "parent": "root", "x": 0, "y": 20, "rotation": 90,
//               "scaleX": 1, "scaleY": 1, "length": 30}],
//    "slots": [{"name": "body", "bone": "root", "color": [1, 1, 1, 1], "attachment": "body",
//               "attachments": [{"name": "body", "region": "body", "x": 0, "y": 0, "rotation": 0,
//                                "scaleX": 1, "scaleY": 1, "width": 40, "height": 60,
//                                "color": [1, 1, 1, 1]}]}],
//    "events": [{"name": "hit", "int": 1, "float": 0.5, "string": "ouch"}],
//    "animations": [{"name": "idle", "duration": 2,
//                    "bones": [{"bone": "arm", "rotate": [{"time": 0, "angle": 0},
//                                                         {"time": 1, "angle": 30, "curve": "stepped"}],
//                               "translate": [{"time": 0, "x": 0, "y": 0}],
//                               "scale": [{"time": 0, "x": 1, "y": 1}]}],
//                    "slots": [{"slot": "body", "color": [{"time": 0, "color": [1, 1, 1, 1]}],
//                               "attachment": [{"time": 0.5, "name": null}]}],
//                    "events": [{"time": 0.5, "name": "hit", "int": 2}]}]}
//
// A bone's parent may be listed after it; the data holds bones parent first. Angles are
// degrees counter-clockwise; positions, lengths and sizes are skeleton units, multiplied by the
// data's scale. Keys ease linearly to the next key unless "curve" is "stepped". An animation
// lasts its "duration", or up to its last key when none is given. Attachments name regions of
// the atlases, searched in order; "width" and "height" default to the region's pixel size.
// Any thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton_data.h"

namespace engine {

// Largest sizes a skeleton may have, so that hostile data cannot exhaust memory or time.
struct SkeletonLimits {
  static constexpr size_t kMaxBones = 4096;
  static constexpr size_t kMaxSlots = 4096;
  static constexpr size_t kMaxAnimations = 4096;
  static constexpr size_t kMaxKeys = 1u << 16;  // per timeline, events included
};

// The skeleton data of `document`, or null with `error` saying what is wrong: a bone whose
// parent is missing or whose parents form a cycle, names missing or given twice, references to
// bones, slots, attachments, regions or events that do not exist, numbers that are not finite,
// keys out of order, keys or events past an animation's given duration, lists over the limits.
std::shared_ptr<SkeletonData> ParseSkeletonData(const nlohmann::json& document,
                                                const std::vector<const Atlas*>& atlases, float scale,
                                                std::string& error);

}  // namespace engine

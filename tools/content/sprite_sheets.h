// Sprite sheets of a content source: a file "<name>.sprites" beside the texture "<name>.png"
// (or .jpg, .jpeg) describes the sprites cut from it, and each becomes a sprite asset
// "<folder>/<sprite name>.sprite" of the bundle, a record naming the texture:
//
//   {"pixelsPerUnit": 100, "pivot": [0.5, 0.5], "border": [l, b, r, t],      (defaults of the file)
//    "sprites": [{"name": "button", "rect": [x, y, w, h], "pivot": [..], "border": [..],
//                 "pixelsPerUnit": n}, ...]}
//
// Rects are texture pixels from the lower-left corner, borders pixels (left, bottom, right,
// top). Without "sprites" the file describes one sprite over the whole texture, named after it
// (its record "<name>.sprite" is what loading "<name>.png" as a sprite finds). Every texture
// loads as a sprite even without a file. Any thread; no engine needed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/bundle_format.h"

namespace qvcontent {

// Whether the file at `path` is a sprite sheet description (".sprites").
bool IsSpriteSheet(std::string_view path);

// Replaces every ".sprites" file among `assets` by the sprite records it describes. False (with
// `error`) for a file that is no such description: not JSON, no texture beside it, a rect
// outside the texture, a border wider than its sprite, a scale that is not positive, sprite
// names missing, repeated or holding "/".
bool ExpandSpriteSheets(std::vector<engine::BundleAssetSource>& assets, std::string& error);

}  // namespace qvcontent

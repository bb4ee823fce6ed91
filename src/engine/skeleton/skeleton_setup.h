// Setting the skeletal runtime up in a program: the asset kinds "atlas" and "skeleton" and the
// component types that scene and template documents may carry:
//   SkeletonAnimation {"skeletonDataAsset": "<bundle path>", "AnimationName": "idle", "loop": true,
//                      "timeScale": 1}
//   SkeletonGraphic   {"skeletonDataAsset": "<bundle path>", "startingAnimation": "idle",
//                      "startingLoop": true, "timeScale": 1, "color": [r, g, b, a], "raycastTarget": true}
//   BoneFollower      {"skeletonRenderer": {"ref": "<id>"}, "boneName": "hand", "posScale": 1, ...}
// Data asset paths name assets of loaded bundles (one that none holds leaves the field empty,
// logged). Call once at start-up, before scenes load; idempotent.
#pragma once

namespace engine {

void SetUpSkeletons();

}  // namespace engine

// Registers the skeletal-animation components of the system with the engine's type registry,
// so that scenes and templates can carry them. Call once at start-up, after the runtime's own
// types (engine::SetUpSkeletons).
//
//   SpineRenderHelper, SpineUIHelper {"spineName": "Spine/hero", "startingAnimation": "idle",
//     "startingLoop": true, "isSyncPlay": false, "colorCachePool": [[r, g, b, a], ...],
//     "aniCompleteEvents": [{"eventName": "attack",
//                            "eventAction": [{"target": {"ref": "<id>"}, "component": "<type>",
//                                             "method": "<name>", "arguments": ["..."]}]}],
//     "aniPlayEvents": [...]}
//   UIBoneFollower {"skeletonGraphic": {"ref": "<id>"}, "boneName": "hand", "posScale": 1,
//     "followZPosition": true, "followBoneRotation": true, "followBoneScale": false,
//     "followSkeletonFlip": false, "initializeOnAwake": true}
//   SwitchToCanvasRenderer {}
#pragma once

namespace qv {

void RegisterSpineTypes();

}  // namespace qv

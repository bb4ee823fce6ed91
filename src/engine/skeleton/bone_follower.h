// Following a bone: placing an object where a skeleton's bone is drawn. FollowBone does it for
// any skeleton on any transform; the bone follower component does it each frame after all
// updates for a world-form skeleton renderer. Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_renderer.h"

namespace engine {

struct BoneFollowOptions {
  // Multiplies the bone's world x and y before they are placed.
  float posScale = 1;
  // The follower takes the skeleton's z; otherwise it keeps its own world z.
  bool followZPosition = true;
  // The follower's world rotation is the skeleton's turned by the bone's world rotation.
  bool followBoneRotation = true;
  // A skeleton flipped on exactly one axis mirrors the follower vertically: local scale
  // (1, -1, 1), else (1, 1, 1); this replaces the bone's scale.
  bool followSkeletonFlip = false;
  // The follower's local scale is the bone's world scale (x, y, 1).
  bool followBoneScale = false;
};

// The local scale that mirrors a follower of `skeleton` as followSkeletonFlip says.
Vector3 SkeletonFlipScale(const Skeleton& skeleton);

// Places `follower` on `bone`: at the point (bone world x, bone world y) x posScale, z 0, of the
// skeleton drawn by `skeletonTransform`, as the options say.
void FollowBone(Transform& follower, const Transform& skeletonTransform, const Skeleton& skeleton, const Bone& bone,
                const BoneFollowOptions& options);

class BoneFollower final : public Behaviour {
 public:
  Ref<SkeletonRenderer> skeletonRenderer;
  std::string boneName;
  float posScale = 1;
  bool followZPosition = true;
  bool followBoneRotation = true;
  bool followSkeletonFlip = false;
  bool followLocalScale = false;

  // Follows the bone when the renderer is valid and has it; otherwise stays where it is.
  void LateUpdate() override;
};

}  // namespace engine

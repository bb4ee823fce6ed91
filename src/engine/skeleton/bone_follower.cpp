/*
 * Puts a transform where a skeleton's bone is. LateUpdate looks up the renderer, its skeleton and
 * the bone by name anew on each call, so it keeps no bone pointer that a rebuilt skeleton would
 * invalidate, and leaves the placing to FollowBone.
 */
#include "engine/skeleton/bone_follower.h"

namespace engine {

// Flipping both axes amounts to a half turn, not a mirroring, so equal flags give 1.
Vector3 SkeletonFlipScale(const Skeleton& skeleton) { return {1, skeleton.flipX != skeleton.flipY ? -1.f : 1.f, 1}; }

void FollowBone(Transform& follower, const Transform& skeletonTransform, const Skeleton& skeleton, const Bone& bone,
                const BoneFollowOptions& options) {
  const Vector3 p =
      skeletonTransform.TransformPoint({bone.worldX * options.posScale, bone.worldY * options.posScale, 0});
  follower.set_position({p.x, p.y, options.followZPosition ? p.z : follower.position().z});
  if (options.followBoneRotation) {
    // Turning the skeleton's rotation about its own z axis: its Euler angles with the bone's
    // angle added to z.
    const Quaternion turned = skeletonTransform.rotation() * Quaternion::Euler(0, 0, bone.WorldRotationX());
    // The parent's rotation is taken out to get a local one: about z, a parent at 90 degrees and a
    // target of 120 leave 30.
    const Transform* parent = follower.parent();
    follower.localRotation = parent != nullptr ? parent->rotation().inverse() * turned : turned;
  }
  if (options.followBoneScale) follower.localScale = {bone.WorldScaleX(), bone.WorldScaleY(), 1};
  // Must stay after the bone's scale, which it overwrites when both options are set.
  if (options.followSkeletonFlip) follower.localScale = SkeletonFlipScale(skeleton);
}

void BoneFollower::LateUpdate() {
  SkeletonRenderer* renderer = skeletonRenderer.get();
  Skeleton* skeleton = renderer != nullptr ? renderer->skeleton() : nullptr;
  if (skeleton == nullptr || boneName.empty()) return;
  const Bone* bone = skeleton->FindBone(boneName);
  if (bone == nullptr) return;
  FollowBone(*transform(), *renderer->transform(), *skeleton, *bone,
             {posScale, followZPosition, followBoneRotation, followSkeletonFlip, followLocalScale});
}

}  // namespace engine

/*
 * Keeps a transform on a skeleton bone. Initialize checks the graphic and listens for rebuilds;
 * LateUpdate looks the bone up by name, caches it, and copies its pose each frame. A rebuild or a
 * changed skeleton leads back to Initialize, which drops the cached bone.
 */
#include "anim/spine/ui_bone_follower.h"

#include "engine/core/gameobject.h"
#include "engine/skeleton/bone_follower.h"
#include "services/logging/qv_debug.h"

namespace qv {

void UIBoneFollower::set_SkeletonGraphic(engine::SkeletonGraphic* graphic) {
  skeletonGraphic = graphic;
  Initialize();
}

void UIBoneFollower::Unsubscribe() {
  // Uses listened_ and not skeletonGraphic, because the public field may already name another
  // graphic.
  if (engine::SkeletonGraphic* g = listened_.get()) g->RemoveRebuildListener(rebuild_listener_);
  listened_.reset();
  rebuild_listener_ = 0;
}

void UIBoneFollower::Initialize() {
  bone = nullptr;
  bone_skeleton_.reset();
  engine::SkeletonGraphic* graphic = skeletonGraphic.get();
  valid = graphic != nullptr && graphic->IsValid();
  if (!valid) return;
  skeletonTransform = graphic->transform();
  Unsubscribe();
  // The listener holds a reference it can test instead of a bare this, so a rebuild after the
  // follower is gone does nothing.
  const engine::Ref<UIBoneFollower> self(this);
  rebuild_listener_ = graphic->AddRebuildListener([self](engine::SkeletonGraphic&) {
    if (UIBoneFollower* f = self.get()) f->Initialize();
  });
  listened_ = graphic;
}

void UIBoneFollower::Awake() {
  if (initializeOnAwake) Initialize();
}

void UIBoneFollower::LateUpdate() {
  engine::SkeletonGraphic* graphic = skeletonGraphic.get();
  engine::Skeleton* skeleton = graphic != nullptr ? graphic->skeleton() : nullptr;
  // A skeleton dropped or replaced without a rebuild (a cleared graphic) counts as invalid too.
  if (!valid || skeleton == nullptr || (bone != nullptr && bone_skeleton_.get() != skeleton)) {
    Initialize();
    return;
  }
  if (bone == nullptr) {
    if (boneName.empty()) return;
    // Looked up only while bone is null, so a changed boneName takes effect after the next
    // Initialize.
    bone = skeleton->FindBone(boneName);
    if (bone == nullptr) {
      if (missing_bones_.insert(boneName).second) QVDebug::LogError("Bone not found: " + boneName, "QVDebug");
      return;
    }
    bone_skeleton_ = skeleton;
  }
  engine::Transform* t = transform();
  const engine::Transform* skeletonT = skeletonTransform.get();
  if (skeletonT == nullptr) return;
  if (t->parent() == skeletonT) {
    // A bone at (30, 40) with a local z of 5 gives (30, 40, 0) when z is followed, otherwise (30,
    // 40, 5).
    t->localPosition = {bone->worldX, bone->worldY, followZPosition ? 0.f : t->localPosition.z};
    if (followBoneRotation) t->localRotation = engine::Quaternion::Euler(0, 0, bone->WorldRotationX());
    if (followSkeletonFlip) t->localScale = engine::SkeletonFlipScale(*skeleton);
    return;
  }
  engine::FollowBone(*t, *skeletonT, *skeleton, *bone,
                     {posScale, followZPosition, followBoneRotation, followSkeletonFlip, followBoneScale});
}

void UIBoneFollower::OnDestroy() { Unsubscribe(); }

}  // namespace qv

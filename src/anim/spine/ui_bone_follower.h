// Makes a UI object follow one bone of a skeleton graphic each frame after all updates: its
// position, and as set its rotation, scale and mirroring. As a direct child of the graphic it
// takes the bone's world coordinates as its local position (posScale does not apply); anywhere
// else it goes to the graphic's transform of the bone's point times posScale. A bone the
// skeleton lacks is logged once per name and the follower stays where it is. Set up in the
// editor. Main thread only.
#pragma once

#include <set>
#include <string>

#include "engine/core/component.h"
#include "engine/skeleton/skeleton_graphic.h"

namespace qv {

class UIBoneFollower : public engine::Behaviour {
 public:
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
  std::string boneName;
  float posScale = 1;
  bool followZPosition = true;
  bool followBoneRotation = true;
  bool followBoneScale = false;
  bool followSkeletonFlip = false;
  bool initializeOnAwake = true;
  // The graphic exists and has a skeleton; the resolved bone and the graphic's transform.
  bool valid = false;
  engine::Bone* bone = nullptr;
  engine::Ref<engine::Transform> skeletonTransform;

  engine::SkeletonGraphic* SkeletonGraphic() const { return skeletonGraphic.get(); }
  // Follows another graphic from now on.
  void set_SkeletonGraphic(engine::SkeletonGraphic* graphic);
  // Forgets the bone and checks the graphic again; a valid one is listened to for rebuilds,
  // which initialise the follower again.
  void Initialize();

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Unsubscribe();

  engine::Ref<engine::SkeletonGraphic> listened_;
  int rebuild_listener_ = 0;
  engine::Ref<engine::Skeleton> bone_skeleton_;       // the skeleton `bone` belongs to
  std::set<std::string, std::less<>> missing_bones_;  // reported already
};

}  // namespace qv

// A posable instance of skeleton data: bones with a local pose and the world transform derived
// from their parents, slots with a colour and the attachment they show, and the skeleton's own
// colour, flips and position. "World" means the skeleton's space (the renderer's object).
// Renderers own their skeleton; scripts reach it by reference, so it reads as gone once its
// renderer rebuilds or drops it. Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/skeleton/skeleton_data.h"

namespace engine {

class Bone {
 public:
  Bone(const BoneData& data, Bone* parent);

  const BoneData& data() const { return *data_; }
  Bone* parent() const { return parent_; }

  // The local pose, relative to the parent (degrees for the rotation).
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  void SetToSetupPose();

  // The world transform: (worldX, worldY) + [a b; c d] * a point in the bone's space.
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
  // Degrees of the bone's x axis in the world, and the lengths of its two axes there.
  float WorldRotationX() const;
  float WorldScaleX() const;
  float WorldScaleY() const;
  // A point of the bone's space in the world.
  Vector2 LocalToWorld(Vector2 local) const {
    return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
  }

 private:
  friend class Skeleton;
  // Derives the world transform from the parent's (already updated) or from the skeleton's root
  // transform for a root bone.
  void UpdateWorldTransform(float rootA, float rootD, float rootX, float rootY);

  const BoneData* data_;
  Bone* parent_;
};

class Slot {
 public:
  Slot(const SlotData& data, Bone& bone);

  const SlotData& data() const { return *data_; }
  Bone& bone() const { return *bone_; }
  Color color{1, 1, 1, 1};
  // The attachment shown, or null.
  const RegionAttachment* attachment() const;
  int attachmentIndex() const { return attachment_; }
  // -1 shows nothing; an index outside the slot's attachments does nothing.
  void SetAttachment(int index);
  void SetToSetupPose();

 private:
  const SlotData* data_;
  Bone* bone_;
  int attachment_ = -1;
};

class Skeleton final : public Object {
 public:
  // A skeleton of `data` in its setup pose (world transforms up to date).
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }

  // The bone or slot of that name, or null.
  Bone* FindBone(std::string_view name);
  Slot* FindSlot(std::string_view name);
  // Shows attachment `attachmentName` (empty: none) on slot `slotName`; false when either is unknown.
  bool SetAttachment(std::string_view slotName, std::string_view attachmentName);

  // Multiplies the colour of every attachment (alpha included).
  Color color{1, 1, 1, 1};
  // Mirrors the skeleton along its vertical (flipX) or horizontal (flipY) axis.
  bool flipX = false;
  bool flipY = false;
  // Where the root bones hang in the skeleton's space.
  float x = 0, y = 0;

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  // Recomputes every bone's world transform, parents first.
  void UpdateWorldTransform();

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
};

}  // namespace engine

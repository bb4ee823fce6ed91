/*
 * Holds a skeleton's pose and derives the bones' world transforms from it. Building a skeleton
 * creates the bones, then the slots that point at them, and computes the world transforms once.
 * Later changes to a local pose, a flip or the position show in the world transforms only after
 * the next UpdateWorldTransform.
 */
#include "engine/skeleton/skeleton.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr float kRadToDeg = 180.f / 3.14159265358979f;
}  // namespace

Bone::Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) { SetToSetupPose(); }

void Bone::SetToSetupPose() {
  x = data_->x;
  y = data_->y;
  rotation = data_->rotation;
  scaleX = data_->scaleX;
  scaleY = data_->scaleY;
}

void Bone::UpdateWorldTransform(float rootA, float rootD, float rootX, float rootY) {
  const float r = rotation * kDegToRad;
  const float cs = std::cos(r), sn = std::sin(r);
  // The local matrix, rotation times scale. A rotation of 90 with scaleX 2 and scaleY 1 gives [0
  // -1; 2 0]: the bone's x axis points up, 2 long.
  const float la = cs * scaleX, lb = -sn * scaleY, lc = sn * scaleX, ld = cs * scaleY;
  if (parent_ == nullptr) {
    // The root transform only mirrors and moves: [rootA 0; 0 rootD].
    a = rootA * la;
    b = rootA * lb;
    c = rootD * lc;
    d = rootD * ld;
    // The mirroring applies to the bone's offset but not to the skeleton's position: with flipX, x
    // 10 and rootX 3 give -7.
    worldX = rootA * x + rootX;
    worldY = rootD * y + rootY;
    return;
  }
  const Bone& p = *parent_;
  // Parent matrix times local matrix; the parent's values must already be those of this pass.
  a = p.a * la + p.b * lc;
  b = p.a * lb + p.b * ld;
  c = p.c * la + p.d * lc;
  d = p.c * lb + p.d * ld;
  worldX = p.a * x + p.b * y + p.worldX;
  worldY = p.c * x + p.d * y + p.worldY;
}

// The bone's x axis in the world is the column (a, c), its y axis (b, d). The scales below are
// lengths of these columns, so they are never negative, even for a mirrored bone.
float Bone::WorldRotationX() const { return std::atan2(c, a) * kRadToDeg; }
float Bone::WorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::WorldScaleY() const { return std::sqrt(b * b + d * d); }

Slot::Slot(const SlotData& data, Bone& bone) : data_(&data), bone_(&bone) { SetToSetupPose(); }

const RegionAttachment* Slot::attachment() const {
  return attachment_ >= 0 ? &data_->attachments[static_cast<size_t>(attachment_)] : nullptr;
}

void Slot::SetAttachment(int index) {
  if (index < -1 || index >= static_cast<int>(data_->attachments.size())) return;
  attachment_ = index;
}

void Slot::SetToSetupPose() {
  color = data_->color;
  attachment_ = data_->attachment;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : Object("Skeleton"), data_(std::move(data)) {
  // Children and slots keep pointers into bones_, so it must not reallocate while it is filled,
  // nor grow later.
  bones_.reserve(data_->bones.size());
  // A parent has to come before its children in the data, as its address is taken from the bones
  // already made.
  for (const BoneData& b : data_->bones)
    bones_.emplace_back(b, b.parent >= 0 ? &bones_[static_cast<size_t>(b.parent)] : nullptr);
  slots_.reserve(data_->slots.size());
  for (const SlotData& s : data_->slots) slots_.emplace_back(s, bones_[static_cast<size_t>(s.bone)]);
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  const int i = data_->FindBone(name);
  return i >= 0 ? &bones_[static_cast<size_t>(i)] : nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
  const int i = data_->FindSlot(name);
  return i >= 0 ? &slots_[static_cast<size_t>(i)] : nullptr;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
  Slot* slot = FindSlot(slotName);
  if (slot == nullptr) return false;
  if (attachmentName.empty()) {
    slot->SetAttachment(-1);
    return true;
  }
  const int index = slot->data().FindAttachment(attachmentName);
  // An unknown attachment leaves the slot showing what it did before.
  if (index < 0) return false;
  slot->SetAttachment(index);
  return true;
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  for (Slot& s : slots_) s.SetToSetupPose();
}

void Skeleton::UpdateWorldTransform() {
  const float rootA = flipX ? -1.f : 1.f, rootD = flipY ? -1.f : 1.f;
  // One pass in list order is enough because parents stand before their children.
  for (Bone& b : bones_) b.UpdateWorldTransform(rootA, rootD, x, y);
}

}  // namespace engine

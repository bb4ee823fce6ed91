/*
 * Samples the keyed timelines of an animation and blends the result into a skeleton, and finds the
 * named parts of skeleton data by linear search. Each timeline is reduced to four floats and an
 * attachment index, which Apply then writes to one bone or one slot. Apply blends over whatever
 * the skeleton holds, so a caller wanting a fresh pose resets to the setup pose first, and updates
 * the world transforms afterwards because only local bone values change here.
 */
#include "engine/skeleton/skeleton_data.h"

#include <algorithm>

#include "engine/skeleton/skeleton.h"

namespace engine {

namespace {

template <class List>
int IndexByName(const List& list, std::string_view name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return -1;
}

float Lerp(float from, float to, float t) { return from + (to - from) * t; }

// The keyed values at `time`: before the first key its values, between two keys the first
// one's when it is stepped, else the linear blend.
void ValuesAt(const std::vector<Animation::Key>& keys, float time, float out[4], int& attachment) {
  // Finds the first key strictly later than `time`, so a time equal to a key's takes that key, and
  // of several keys at one time the last listed wins. Needs at least one key.
  auto after =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Animation::Key& k) { return t < k.time; });
  if (after == keys.begin()) {
    std::copy(keys.front().value, keys.front().value + 4, out);
    attachment = keys.front().attachment;
    return;
  }
  const Animation::Key& k = *(after - 1);
  attachment = k.attachment;
  if (after == keys.end() || k.stepped || after->time <= k.time) {
    std::copy(k.value, k.value + 4, out);
    return;
  }
  // With keys of 10 at 1 s and 30 at 3 s, time 1.5 gives t = 0.25 and the value 15.
  const float t = (time - k.time) / (after->time - k.time);
  for (int i = 0; i < 4; ++i) out[i] = Lerp(k.value[i], after->value[i], t);
}

}  // namespace

int SlotData::FindAttachment(std::string_view name) const { return IndexByName(attachments, name); }

int SkeletonData::FindBone(std::string_view name) const { return IndexByName(bones, name); }

int SkeletonData::FindSlot(std::string_view name) const { return IndexByName(slots, name); }

// The pointer leads into the `animations` vector, so it lasts only as long as the data does.
const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  const int i = IndexByName(animations, name);
  return i >= 0 ? &animations[static_cast<size_t>(i)] : nullptr;
}

// Targets index the skeleton's bones and slots unchecked, so the skeleton must be made from the
// data that holds this animation.
void Animation::Apply(Skeleton& skeleton, float time, float alpha) const {
  for (const Timeline& t : timelines) {
    float v[4];
    int attachment = -1;
    ValuesAt(t.keys, time, v, attachment);
    if (t.property == Property::Color || t.property == Property::Attachment) {
      Slot& slot = skeleton.slots()[static_cast<size_t>(t.target)];
      if (t.property == Property::Attachment) {
        // Before its first key the slot keeps what it shows.
        if (alpha >= 0.5f && time >= t.keys.front().time) slot.SetAttachment(attachment);
      } else {
        slot.color = {Lerp(slot.color.r, v[0], alpha), Lerp(slot.color.g, v[1], alpha), Lerp(slot.color.b, v[2], alpha),
                      Lerp(slot.color.a, v[3], alpha)};
      }
      continue;
    }
    Bone& bone = skeleton.bones()[static_cast<size_t>(t.target)];
    const BoneData& setup = bone.data();
    switch (t.property) {
      case Property::Rotate:
        // Setup 30, key 10, current 0 and alpha 0.5 give 20. Angles blend as plain numbers: from
        // 350 to 10 goes down through 180.
        bone.rotation = Lerp(bone.rotation, setup.rotation + v[0], alpha);
        break;
      case Property::Translate:
        bone.x = Lerp(bone.x, setup.x + v[0], alpha);
        bone.y = Lerp(bone.y, setup.y + v[1], alpha);
        break;
      case Property::Scale:
        // Scale keys multiply the setup scale, so a key of 1 means the setup pose.
        bone.scaleX = Lerp(bone.scaleX, setup.scaleX * v[0], alpha);
        bone.scaleY = Lerp(bone.scaleY, setup.scaleY * v[1], alpha);
        break;
      default:
        break;
    }
  }
}

}  // namespace engine

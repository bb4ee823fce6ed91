// The read-only description of a skeleton that skeletons and animation states share: bones in
// parent-first order with their setup transforms, slots in draw order with the region
// attachments they can show (resolved against atlases), named events with their default
// payloads and the animations. Made from our JSON skeleton format (skeleton_json.h); held by
// shared pointer, so a skeleton keeps the data it was made from alive after its asset is reset.
// Immutable once made; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;  // always lower than index; -1 for a root
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

// A textured quad on a slot's bone, cut from an atlas region.
struct RegionAttachment {
  std::string name;
  int page = 0;  // index into SkeletonData::pages
  Color color{1, 1, 1, 1};
  // Corners in the bone's space and their texture coordinates: bottom-left, top-left,
  // top-right, bottom-right.
  Vector2 corners[4];
  Vector2 uvs[4];
};

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  Color color{1, 1, 1, 1};
  int attachment = -1;  // shown in the setup pose: index into attachments, -1 none
  std::vector<RegionAttachment> attachments;
  // The index of the attachment named `name`, or -1.
  int FindAttachment(std::string_view name) const;
};

struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// One key of an animation's event timeline: what listeners get when it fires.
struct SkeletonEvent {
  std::string name;
  float time = 0;  // seconds into the animation
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

class Skeleton;

// An animation: keyed timelines over bones and slots, and events, over `duration` seconds.
class Animation {
 public:
  enum class Property : uint8_t { Rotate, Translate, Scale, Color, Attachment };
  struct Key {
    float time = 0;
    float value[4] = {0, 0, 0, 0};  // angle; x, y; scale x, y; r, g, b, a
    int attachment = -1;            // attachment keys: index into the slot's attachments, -1 none
    bool stepped = false;           // hold this key's value until the next key
  };
  struct Timeline {
    Property property = Property::Rotate;
    int target = 0;         // bone index, or slot index for Color and Attachment
    std::vector<Key> keys;  // ascending times
  };

  std::string name;
  float duration = 0;
  std::vector<Timeline> timelines;
  std::vector<SkeletonEvent> events;  // ascending times, none past duration

  // Poses `skeleton` at `time` seconds, blending each keyed value over the current one by
  // `alpha` (1 sets it). Bone values are relative to the setup pose, slot values absolute;
  // attachments switch once alpha reaches one half.
  void Apply(Skeleton& skeleton, float time, float alpha) const;
};

class SkeletonData {
 public:
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<EventData> events;
  std::vector<Animation> animations;
  // The atlas pages the attachments draw from: which atlas of the list and which page of it.
  struct Page {
    int atlas = 0;
    int page = 0;
  };
  std::vector<Page> pages;

  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;
};

}  // namespace engine

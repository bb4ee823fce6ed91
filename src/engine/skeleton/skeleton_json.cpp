/*
 * Turns a JSON skeleton document into SkeletonData, replacing names by indexes and checking the
 * input as it goes. Bones, slots, events and animations are read in that order, because each step
 * looks up names in what earlier steps stored. A problem is thrown as a FormatError from wherever
 * it is found and becomes an error text and a null result in ParseSkeletonData, so half-read data
 * never reaches the caller. The `where` strings grow on the way down, so that a message names the
 * exact bone, slot or key. The scale is applied here to positions and lengths, and never to angles
 * or scale factors.
 */
#include "engine/skeleton/skeleton_json.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "engine/skeleton/detail/json_reader.h"

namespace engine {

namespace {

using namespace skeleton_detail;
using Json = nlohmann::json;
using Names = std::set<std::string, std::less<>>;

void CheckCount(const Json& list, size_t limit, const char* what) {
  if (list.size() > limit) throw FormatError(fmt::format("more than {} {}", limit, what));
}

// Gives the name back so that reading and checking fit in one expression. The set passed in
// decides how far uniqueness reaches: the whole skeleton for bones, one slot for attachments.
std::string Unique(Names& names, std::string name, const char* kind) {
  if (!names.insert(name).second) throw FormatError(fmt::format("{} \"{}\" is there twice", kind, name));
  return name;
}

// Works in two passes: bones are first read in listed order with their parents as names, then
// parents are resolved, and the bones are sorted and renumbered so that each parent comes before
// its children.
void ReadBones(const Json& doc, float scale, SkeletonData& data) {
  const Json& list = ArrayAt(doc, "bones", "the skeleton", true);
  if (list.empty()) throw FormatError("the skeleton has no bones");
  CheckCount(list, SkeletonLimits::kMaxBones, "bones");
  // Read as listed, then put parents first: parents may be named before they are listed.
  std::vector<BoneData> listed;
  // Runs parallel to `listed`; an empty entry marks a root.
  std::vector<std::string> parentNames;
  Names names;
  for (size_t i = 0; i < list.size(); ++i) {
    ObjectOf(list[i], "bone " + std::to_string(i));
    BoneData b;
    b.name = Unique(names, TextAt(list[i], "name", "bone " + std::to_string(i), true), "bone");
    const std::string where = "bone \"" + b.name + "\"";
    parentNames.push_back(TextAt(list[i], "parent", where, false));
    // Positions and length take the skeleton scale. Rotation and scale factors do not, as they
    // have no unit of length.
    b.x = NumberAt(list[i], "x", 0, where) * scale;
    b.y = NumberAt(list[i], "y", 0, where) * scale;
    b.rotation = NumberAt(list[i], "rotation", 0, where);
    b.scaleX = NumberAt(list[i], "scaleX", 1, where);
    b.scaleY = NumberAt(list[i], "scaleY", 1, where);
    b.length = NumberAt(list[i], "length", 0, where) * scale;
    listed.push_back(std::move(b));
  }
  const int n = static_cast<int>(listed.size());
  // Gives positions in the listed order, which are not yet the final bone indexes.
  auto indexOf = [&listed](std::string_view name) {
    for (size_t i = 0; i < listed.size(); ++i)
      if (listed[i].name == name) return static_cast<int>(i);
    return -1;
  };
  for (int i = 0; i < n; ++i) {
    const std::string& parent = parentNames[static_cast<size_t>(i)];
    if (parent.empty()) continue;
    listed[static_cast<size_t>(i)].parent = indexOf(parent);
    if (listed[static_cast<size_t>(i)].parent < 0) {
      throw FormatError(
          fmt::format("bone \"{}\": parent \"{}\" does not exist", listed[static_cast<size_t>(i)].name, parent));
    }
  }
  // Depth of each bone; a chain longer than the bone count goes round a cycle.
  std::vector<int> depth(static_cast<size_t>(n), 0);
  // A sound chain has at most n - 1 ancestors. With two bones that are each other's parent, the
  // third step exceeds n = 2 and the bone is refused; without the limit the walk would never end.
  for (int i = 0; i < n; ++i) {
    int steps = 0;
    for (int p = listed[static_cast<size_t>(i)].parent; p >= 0; p = listed[static_cast<size_t>(p)].parent) {
      if (++steps > n)
        throw FormatError(fmt::format("bone \"{}\": its parents form a cycle", listed[static_cast<size_t>(i)].name));
    }
    depth[static_cast<size_t>(i)] = steps;
  }
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  // A child is one deeper than its parent, so sorting by depth puts parents first. The stable sort
  // keeps the listed order among bones of equal depth, which makes the numbering repeatable.
  std::stable_sort(order.begin(), order.end(),
                   [&depth](int a, int b) { return depth[static_cast<size_t>(a)] < depth[static_cast<size_t>(b)]; });
  std::vector<int> newIndex(static_cast<size_t>(n));
  // Inverts `order`, to map listed positions to final ones. Listing hand (parent arm), root, arm
  // (parent root) gives depths 2, 0, 1, order 1, 2, 0 and newIndex 2, 0, 1.
  for (int k = 0; k < n; ++k) newIndex[static_cast<size_t>(order[static_cast<size_t>(k)])] = k;
  data.bones.reserve(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    BoneData b = listed[static_cast<size_t>(order[static_cast<size_t>(k)])];
    b.index = k;
    // The parent still holds a listed position here. In the example above hand's parent goes from
    // 2 to 1, where arm now stands.
    if (b.parent >= 0) b.parent = newIndex[static_cast<size_t>(b.parent)];
    data.bones.push_back(std::move(b));
  }
}

// The page index of the data for page `page` of atlas `atlas`, added when new.
int PageOf(SkeletonData& data, int atlas, int page) {
  // Pages are numbered in the order attachments first use them, so an atlas page that no
  // attachment draws from gets no entry.
  for (size_t i = 0; i < data.pages.size(); ++i)
    if (data.pages[i].atlas == atlas && data.pages[i].page == page) return static_cast<int>(i);
  data.pages.push_back({atlas, page});
  return static_cast<int>(data.pages.size()) - 1;
}

// Works out the quad once at load: size, scale, rotation and offset are folded into four corners
// in the bone's space, so none of them is kept in the result.
RegionAttachment ReadAttachment(const Json& a, const std::string& slotWhere, const std::vector<const Atlas*>& atlases,
                                float scale, SkeletonData& data) {
  ObjectOf(a, slotWhere + ": an attachment");
  RegionAttachment out;
  out.name = TextAt(a, "name", slotWhere + ": an attachment", true);
  const std::string where = slotWhere + ", attachment \"" + out.name + "\"";
  // Without a "region" the attachment's own name is looked up in the atlases.
  const std::string regionName = TextAt(a, "region", where, false, out.name);
  const AtlasRegion* region = nullptr;
  int atlasIndex = 0;
  // The first atlas that has the region wins, so the order of the list matters. Null atlases are
  // skipped but still counted, which keeps `atlasIndex` a position in the caller's list; the loop
  // stops before it moves past the match.
  for (size_t i = 0; i < atlases.size() && region == nullptr; ++i) {
    if (atlases[i] != nullptr) region = atlases[i]->FindRegion(regionName);
    atlasIndex = static_cast<int>(i);
  }
  if (region == nullptr) throw FormatError(fmt::format("{}: region \"{}\" is in no atlas", where, regionName));
  out.page = PageOf(data, atlasIndex, region->page);
  out.color = ColorAt(a, "color", {1, 1, 1, 1}, where);
  const float x = NumberAt(a, "x", 0, where), y = NumberAt(a, "y", 0, where);
  const float rotation = NumberAt(a, "rotation", 0, where);
  const float sx = NumberAt(a, "scaleX", 1, where), sy = NumberAt(a, "scaleY", 1, where);
  // The region's own size stands in when the document gives none.
  const float w = NumberAt(a, "width", region->rect.width, where),
              h = NumberAt(a, "height", region->rect.height, where);
  const float rad = rotation * 3.14159265358979f / 180.f;
  const float c = std::cos(rad), s = std::sin(rad);
  // The quad is centred on the attachment's position, its corners going bottom-left, top-left,
  // top-right, bottom-right.
  const float hx[4] = {-w / 2, -w / 2, w / 2, w / 2};
  const float hy[4] = {-h / 2, h / 2, h / 2, -h / 2};
  for (int k = 0; k < 4; ++k) {
    const float px = hx[k] * sx, py = hy[k] * sy;
    // The order is attachment scale, rotation, offset, then skeleton scale. A 4 by 2 quad at (10,
    // 0) turned by 90 degrees, all scales 1, has its bottom-left corner (-2, -1) land on (11, -2).
    out.corners[k] = {(x + px * c - py * s) * scale, (y + px * s + py * c) * scale};
  }
  // Must follow the same corner order as `corners`, or the texture would appear turned or
  // mirrored.
  out.uvs[0] = {region->uvMin.x, region->uvMin.y};
  out.uvs[1] = {region->uvMin.x, region->uvMax.y};
  out.uvs[2] = {region->uvMax.x, region->uvMax.y};
  out.uvs[3] = {region->uvMax.x, region->uvMin.y};
  return out;
}

// The listed order is kept, since it is the draw order; slots are never sorted as bones are. Needs
// the bones in their final order, because slots store bone indexes.
void ReadSlots(const Json& doc, const std::vector<const Atlas*>& atlases, float scale, SkeletonData& data) {
  const Json& list = ArrayAt(doc, "slots", "the skeleton");
  CheckCount(list, SkeletonLimits::kMaxSlots, "slots");
  Names names;
  for (size_t i = 0; i < list.size(); ++i) {
    ObjectOf(list[i], "slot " + std::to_string(i));
    SlotData s;
    s.name = Unique(names, TextAt(list[i], "name", "slot " + std::to_string(i), true), "slot");
    s.index = static_cast<int>(i);
    const std::string where = "slot \"" + s.name + "\"";
    const std::string bone = TextAt(list[i], "bone", where, true);
    s.bone = data.FindBone(bone);
    if (s.bone < 0) throw FormatError(fmt::format("{}: bone \"{}\" does not exist", where, bone));
    s.color = ColorAt(list[i], "color", {1, 1, 1, 1}, where);
    const Json& attachments = ArrayAt(list[i], "attachments", where);
    CheckCount(attachments, SkeletonLimits::kMaxKeys, "attachments");
    Names attachmentNames;
    for (const Json& a : attachments) {
      RegionAttachment made = ReadAttachment(a, where, atlases, scale, data);
      // Called for the check alone. Two slots may each have an attachment of the same name, but
      // one slot may not have it twice.
      Unique(attachmentNames, made.name, "attachment");
      s.attachments.push_back(std::move(made));
    }
    // Resolved only after the slot's attachments are read, as the name is searched among them.
    // Leaving it out means the slot shows nothing in the setup pose.
    const std::string setup = TextAt(list[i], "attachment", where, false);
    if (!setup.empty()) {
      s.attachment = s.FindAttachment(setup);
      if (s.attachment < 0) throw FormatError(fmt::format("{}: attachment \"{}\" does not exist", where, setup));
    }
    data.slots.push_back(std::move(s));
  }
}

// What is read here serves as the default payload when animations place these events in time.
void ReadEvents(const Json& doc, SkeletonData& data) {
  const Json& list = ArrayAt(doc, "events", "the skeleton");
  CheckCount(list, SkeletonLimits::kMaxKeys, "events");
  Names names;
  for (size_t i = 0; i < list.size(); ++i) {
    ObjectOf(list[i], "event " + std::to_string(i));
    EventData e;
    e.name = Unique(names, TextAt(list[i], "name", "event " + std::to_string(i), true), "event");
    const std::string where = "event \"" + e.name + "\"";
    e.intValue = IntAt(list[i], "int", 0, where);
    e.floatValue = NumberAt(list[i], "float", 0, where);
    e.stringValue = TextAt(list[i], "string", where, false);
    data.events.push_back(std::move(e));
  }
}

// Keys of one timeline: times finite, not negative, ascending; `value` reads a key's values.
template <class F>
Animation::Timeline ReadKeys(const Json& keys, Animation::Property property, int target, const std::string& where,
                             F&& value) {
  // Equal times are allowed and make a jump: at that time the later key counts. Key order is never
  // repaired here, unlike that of events, so a step back in time is an error.
  CheckCount(keys, SkeletonLimits::kMaxKeys, "keys");
  Animation::Timeline t;
  t.property = property;
  t.target = target;
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string keyWhere = fmt::format("{}, key {}", where, i);
    ObjectOf(keys[i], keyWhere);
    // Checked separately because the read below falls back to 0, which would quietly put a key
    // without a time at the start.
    if (!keys[i].contains("time")) throw FormatError(keyWhere + ": \"time\" is missing");
    Animation::Key k;
    k.time = NumberAt(keys[i], "time", 0, keyWhere);
    if (k.time < 0) throw FormatError(keyWhere + ": the time is negative");
    if (!t.keys.empty() && k.time < t.keys.back().time) throw FormatError(keyWhere + ": the keys are out of order");
    // The curve belongs to the stretch from this key to the next, so on the last key it has no
    // effect.
    const std::string curve = TextAt(keys[i], "curve", keyWhere, false, "linear");
    if (curve != "linear" && curve != "stepped")
      throw FormatError(keyWhere + ": curve \"" + curve + "\" is neither linear nor stepped");
    k.stepped = curve == "stepped";
    // The caller's reader fills in only what its property uses; the other fields of the key keep
    // their defaults.
    value(keys[i], keyWhere, k);
    t.keys.push_back(k);
  }
  return t;
}

void AddTimeline(Animation& a, Animation::Timeline t) {
  // Keeps the rule that every stored timeline has at least one key. Animation::Apply and the
  // duration below take the first or last key without asking.
  if (!t.keys.empty()) a.timelines.push_back(std::move(t));
}

// Reads bone timelines, slot timelines and events, then settles the duration, which depends on all
// of them. The name is left for the caller to set.
Animation ReadAnimation(const Json& doc, const std::string& where, float scale, const SkeletonData& data) {
  Animation a;
  for (const Json& bt : ArrayAt(doc, "bones", where)) {
    ObjectOf(bt, where + ": a bone timeline");
    const std::string boneName = TextAt(bt, "bone", where + ": a bone timeline", true);
    const int bone = data.FindBone(boneName);
    const std::string tw = where + ", bone \"" + boneName + "\"";
    if (bone < 0) throw FormatError(tw + " does not exist");
    // Angles are offsets from the setup rotation, so a missing one reads as 0, meaning no change.
    AddTimeline(a, ReadKeys(ArrayAt(bt, "rotate", tw), Animation::Property::Rotate, bone, tw + ", rotate",
                            [](const Json& k, const std::string& w, Animation::Key& key) {
                              key.value[0] = NumberAt(k, "angle", 0, w);
                            }));
    AddTimeline(a, ReadKeys(ArrayAt(bt, "translate", tw), Animation::Property::Translate, bone, tw + ", translate",
                            [scale](const Json& k, const std::string& w, Animation::Key& key) {
                              // Offsets are lengths and take the same scale as the bones' setup
                              // positions; otherwise a scaled skeleton would move too far or too
                              // little.
                              key.value[0] = NumberAt(k, "x", 0, w) * scale;
                              key.value[1] = NumberAt(k, "y", 0, w) * scale;
                            }));
    AddTimeline(a, ReadKeys(ArrayAt(bt, "scale", tw), Animation::Property::Scale, bone, tw + ", scale",
                            [](const Json& k, const std::string& w, Animation::Key& key) {
                              // The default is 1 and not 0, because the value multiplies the setup
                              // scale and 0 would collapse the bone.
                              key.value[0] = NumberAt(k, "x", 1, w);
                              key.value[1] = NumberAt(k, "y", 1, w);
                            }));
  }
  for (const Json& st : ArrayAt(doc, "slots", where)) {
    ObjectOf(st, where + ": a slot timeline");
    const std::string slotName = TextAt(st, "slot", where + ": a slot timeline", true);
    const int slot = data.FindSlot(slotName);
    const std::string tw = where + ", slot \"" + slotName + "\"";
    if (slot < 0) throw FormatError(tw + " does not exist");
    AddTimeline(a, ReadKeys(ArrayAt(st, "color", tw), Animation::Property::Color, slot, tw + ", color",
                            [](const Json& k, const std::string& w, Animation::Key& key) {
                              const Color c = ColorAt(k, "color", {1, 1, 1, 1}, w);
                              // Slot colours are absolute: they replace the setup colour and are
                              // not multiplied with it.
                              key.value[0] = c.r, key.value[1] = c.g, key.value[2] = c.b, key.value[3] = c.a;
                            }));
    const SlotData& slotData = data.slots[static_cast<size_t>(slot)];
    AddTimeline(a, ReadKeys(ArrayAt(st, "attachment", tw), Animation::Property::Attachment, slot, tw + ", attachment",
                            [&slotData](const Json& k, const std::string& w, Animation::Key& key) {
                              const std::string name = TextAt(k, "name", w, false);
                              // An empty or missing name is a valid key that hides the slot's
                              // attachment, stored as -1. A name the slot lacks is an error, so -1
                              // never stands for a misspelling.
                              key.attachment = name.empty() ? -1 : slotData.FindAttachment(name);
                              if (!name.empty() && key.attachment < 0)
                                throw FormatError(w + ": attachment \"" + name + "\" does not exist");
                            }));
  }
  const Json& events = ArrayAt(doc, "events", where);
  CheckCount(events, SkeletonLimits::kMaxKeys, "event keys");
  for (size_t i = 0; i < events.size(); ++i) {
    const std::string kw = fmt::format("{}, event key {}", where, i);
    ObjectOf(events[i], kw);
    const std::string name = TextAt(events[i], "name", kw, true);
    // Only events declared by the skeleton may be used; the declaration supplies whichever of the
    // three payload values the key leaves out.
    const auto known =
        std::find_if(data.events.begin(), data.events.end(), [&name](const EventData& e) { return e.name == name; });
    if (known == data.events.end()) throw FormatError(fmt::format("{}: event \"{}\" does not exist", kw, name));
    if (!events[i].contains("time")) throw FormatError(kw + ": \"time\" is missing");
    SkeletonEvent e;
    e.name = name;
    e.time = NumberAt(events[i], "time", 0, kw);
    if (e.time < 0) throw FormatError(kw + ": the time is negative");
    e.intValue = IntAt(events[i], "int", known->intValue, kw);
    e.floatValue = NumberAt(events[i], "float", known->floatValue, kw);
    e.stringValue = TextAt(events[i], "string", kw, false, known->stringValue);
    a.events.push_back(std::move(e));
  }
  // Events may be listed in any order. The stable sort keeps those at the same time in the order
  // they were written.
  std::stable_sort(a.events.begin(), a.events.end(),
                   [](const SkeletonEvent& x, const SkeletonEvent& y) { return x.time < y.time; });
  float last = 0;
  // The keys ascend and no timeline is empty, so the last key of each has its latest time.
  for (const Animation::Timeline& t : a.timelines) last = std::max(last, t.keys.back().time);
  const float lastEvent = a.events.empty() ? 0.f : a.events.back().time;
  // A given duration may run on past the last key but not cut anything off. With the last key at
  // 1.5 s and the last event at 2 s, 3 is accepted and 1.8 is refused because of the event; with
  // none given the result is 2.
  if (doc.contains("duration")) {
    a.duration = NumberAt(doc, "duration", 0, where);
    if (a.duration < 0) throw FormatError(where + ": the duration is negative");
    if (!a.events.empty() && lastEvent > a.duration) {
      throw FormatError(fmt::format("{}: event \"{}\" at {} s lies past its end ({} s)", where, a.events.back().name,
                                    lastEvent, a.duration));
    }
    if (last > a.duration)
      throw FormatError(fmt::format("{}: a key at {} s lies past its end ({} s)", where, last, a.duration));
  } else {
    a.duration = std::max(last, lastEvent);
  }
  return a;
}

// Runs last, since timelines refer to bones, slots and attachments by index and to events by name.
void ReadAnimations(const Json& doc, float scale, SkeletonData& data) {
  const Json& list = ArrayAt(doc, "animations", "the skeleton");
  CheckCount(list, SkeletonLimits::kMaxAnimations, "animations");
  Names names;
  for (size_t i = 0; i < list.size(); ++i) {
    ObjectOf(list[i], "animation " + std::to_string(i));
    const std::string name =
        Unique(names, TextAt(list[i], "name", "animation " + std::to_string(i), true), "animation");
    Animation a = ReadAnimation(list[i], "animation \"" + name + "\"", scale, data);
    a.name = name;
    data.animations.push_back(std::move(a));
  }
}

}  // namespace

// `error` is written only on failure and otherwise keeps what it held. Only FormatError is turned
// into a null result; other exceptions pass through to the caller.
std::shared_ptr<SkeletonData> ParseSkeletonData(const nlohmann::json& document,
                                                const std::vector<const Atlas*>& atlases, float scale,
                                                std::string& error) {
  try {
    ObjectOf(document, "the skeleton");
    // NaN compares false with everything, so `scale <= 0` alone would let it through; isfinite
    // stops both it and infinity.
    if (!std::isfinite(scale) || scale <= 0) throw FormatError("the scale is not a positive number");
    auto data = std::make_shared<SkeletonData>();
    ReadBones(document, scale, *data);
    ReadSlots(document, atlases, scale, *data);
    ReadEvents(document, *data);
    ReadAnimations(document, scale, *data);
    return data;
  } catch (const FormatError& e) {
    error = e.what();
    return nullptr;
  }
}

}  // namespace engine

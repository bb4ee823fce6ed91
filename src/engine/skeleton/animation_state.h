// Animation state: plays animations of one skeleton data on numbered tracks. Each track has a
// current entry, the entry it still mixes from, and entries queued behind it; Apply poses a
// skeleton with every track in ascending order, higher tracks over lower ones.
//
// Timing. Update advances every entry by the delta times the state's and the entry's time
// scales. A queued entry's delay is measured on its predecessor's track time: it takes over once
// that reaches the delay, mixing from the predecessor over its mix duration (the data's default
// mix unless changed). A looping entry wraps within its animation's duration; one that does not
// loop holds its last pose and stays on its track until cleared or replaced. A synchronised
// entry starts at track time fmod(R, D) - D (R the engine's real time since start-up, D the
// animation's duration; 0 for an animation without duration) when it becomes current, so that
// such entries run in phase with the real-time clock; before its track time reaches 0 it shows
// its first frame.
//
// Notifications. Start (an entry becomes current), Complete (a looping entry finished a loop,
// another one its animation), End (an entry was replaced, cleared or mixed out) and Event (an
// event key was passed while applying) reach the listeners once the call that raised them has
// finished its work, in the order raised. A listener may set, add or clear animations, which
// raise notifications of their own after it. An entry stays valid until the next Update after
// it ended; the state stays alive while it notifies, even when its owner lets it go.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"

namespace engine {

class TrackEntry {
 public:
  int trackIndex() const { return track_; }
  const Animation& animation() const { return *animation_; }
  float animationEnd() const { return animation_->duration; }

  bool loop = false;
  // A queued entry starts when its predecessor's track time reaches this many seconds.
  float delay = 0;
  // Seconds played on the track; below 0 the entry waits at its first frame.
  float trackTime = 0;
  // The track time before the last update, and at the last apply (-1 before the first).
  float trackLast = -1;
  float lastApplied = -1;
  float timeScale = 1;
  // How much the entry's animation weighs over what is below it (1: it sets the pose).
  float alpha = 1;
  float mixDuration = 0;
  float mixTime = 0;

  // The entry this one mixes from, and the entry queued behind it; null when none.
  TrackEntry* mixingFrom() const { return mixing_from_.get(); }
  TrackEntry* next() const { return next_.get(); }
  // The time within the animation: wrapped for a looping entry, clamped to the duration else.
  float AnimationTime() const;

 private:
  friend class AnimationState;
  TrackEntry(int track, const Animation& animation, bool loop) : loop(loop), track_(track), animation_(&animation) {}

  int track_;
  const Animation* animation_;
  bool sync_ = false;
  bool completed_ = false;  // a non-looping entry reported its completion
  std::unique_ptr<TrackEntry> mixing_from_;
  std::unique_ptr<TrackEntry> next_;
};

class AnimationState final : public Object, public std::enable_shared_from_this<AnimationState> {
 public:
  using EntryListener = std::function<void(TrackEntry&)>;
  using EventListener = std::function<void(TrackEntry&, const SkeletonEvent&)>;
  // Tracks are numbered from 0 below this.
  static constexpr int kMaxTracks = 64;

  AnimationState(std::shared_ptr<const SkeletonData> data, float defaultMix);
  ~AnimationState() override;

  const SkeletonData& data() const { return *data_; }
  float defaultMix() const { return default_mix_; }
  // Multiplies every delta given to Update.
  float timeScale = 1;

  // Makes the animation the track's current entry at once: the queued entries are dropped and
  // the entry before mixes out (or ends when there is nothing to mix). Throws
  // std::invalid_argument ("Animation not found: " and the name) for a name the data lacks and
  // std::out_of_range for a track outside 0..kMaxTracks-1; nothing changes then.
  TrackEntry& SetAnimation(int track, std::string_view animationName, bool loop, bool isSyncPlay = false);
  TrackEntry& SetAnimation(int track, const Animation& animation, bool loop, bool isSyncPlay = false);
  // Queues the animation behind the track's last entry: after `delay` seconds of that entry's
  // track time, or, for a delay of 0 or less, that much before (below 0) or at its animation's
  // end less the mix duration. On an empty track it becomes current at once and waits `delay`
  // seconds. Throws as SetAnimation does.
  TrackEntry& AddAnimation(int track, std::string_view animationName, bool loop, float delay, bool isSyncPlay = false);
  TrackEntry& AddAnimation(int track, const Animation& animation, bool loop, float delay, bool isSyncPlay = false);
  // Ends the track's entries (queued ones are dropped); tracks outside the range are ignored.
  void ClearTrack(int track);
  void ClearTracks();

  // The track's current entry, or null.
  TrackEntry* GetCurrent(int track) const;
  // The first entry, in ascending track order, that still plays: with a queued successor,
  // while its last applied track time is below the successor's delay; without one, when it
  // loops, has not reached its animation's end at the last apply, or still mixes from another.
  TrackEntry* GetCurrentTrack() const;
  int trackCount() const { return static_cast<int>(tracks_.size()); }

  void Update(float delta);
  // Poses `skeleton` (made from the same data); the bone world transforms are not updated.
  void Apply(Skeleton& skeleton);

  // Listeners, called in the order added; the id removes one (also from inside a listener).
  int AddStartListener(EntryListener listener);
  int AddCompleteListener(EntryListener listener);
  int AddEndListener(EntryListener listener);
  int AddEventListener(EventListener listener);
  void RemoveListener(int id);
  void ClearListeners();

 private:
  enum class Kind : uint8_t { Start, Complete, End, Event };
  struct Note {
    Kind kind;
    TrackEntry* entry;
    const SkeletonEvent* event;
  };
  struct Listener {
    int id;
    Kind kind;
    EntryListener onEntry;
    EventListener onEvent;
    bool removed = false;
  };

  int Listen(Kind kind, EntryListener onEntry, EventListener onEvent);
  static void CheckTrack(int track);
  std::unique_ptr<TrackEntry> NewEntry(int track, const Animation& animation, bool loop, bool isSyncPlay) const;
  float StartTime(const TrackEntry& entry) const;
  // Makes `entry` current on its track; what was there mixes out or ends.
  void MakeCurrent(std::unique_ptr<TrackEntry> entry);
  void End(std::unique_ptr<TrackEntry> entry);
  void AdvanceMix(TrackEntry& entry, float delta);
  void QueueCompletion(TrackEntry& entry);
  void QueueEvents(TrackEntry& entry, float from, float to);
  void Drain();

  std::shared_ptr<const SkeletonData> data_;
  float default_mix_;
  std::vector<std::unique_ptr<TrackEntry>> tracks_;
  std::vector<std::unique_ptr<TrackEntry>> ended_;  // kept until the next Update
  std::vector<Note> notes_;
  std::vector<std::shared_ptr<Listener>> listeners_;
  int next_listener_id_ = 1;
  bool draining_ = false;
};

}  // namespace engine

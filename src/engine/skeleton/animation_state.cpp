/*
 * Plays skeleton animations on numbered tracks, each with a current entry, a queue behind it and
 * at most one entry being mixed out. Update moves the times, queues completions and starts queued
 * entries; Apply then poses the skeleton and queues the timeline events passed since the last
 * Apply. Changes only append notes, and Drain delivers them to listeners once the tracks are
 * consistent again. Ended entries stay in a holding list until a later Update, because notes refer
 * to them by pointer.
 */
#include "engine/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"

namespace engine {

// Times before the start show the first pose. With duration 2, track time 2.5 gives 0.5 when
// looping and holds at 2 otherwise; a loop of zero duration takes the second path and avoids fmod
// by zero.
float TrackEntry::AnimationTime() const {
  const float t = std::max(trackTime, 0.f);
  const float duration = animation_->duration;
  if (loop && duration > 0) return std::fmod(t, duration);
  return std::min(t, duration);
}

// A negative, infinite or NaN default mix becomes 0, which means switching without a mix.
AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data, float defaultMix)
    : Object("AnimationState"),
      data_(std::move(data)),
      default_mix_(std::isfinite(defaultMix) ? std::max(defaultMix, 0.f) : 0.f) {}

AnimationState::~AnimationState() = default;

void AnimationState::CheckTrack(int track) {
  if (track < 0 || track >= kMaxTracks) throw std::out_of_range("Track " + std::to_string(track) + " is out of range");
}

// A synchronised entry starts between -duration and 0, so that its passes begin at multiples of
// the duration on the real-time clock. At 7.5 seconds with duration 2 it starts at -0.5 and
// reaches 0 at second 8. Entries of equal duration started at different moments thus run in step
// at normal time scale.
float AnimationState::StartTime(const TrackEntry& entry) const {
  const float duration = entry.animationEnd();
  if (!entry.sync_ || !(duration > 0)) return 0;
  const double real = Engine::Current().realtimeSinceStartup();
  return static_cast<float>(std::fmod(real, static_cast<double>(duration)) - duration);
}

std::unique_ptr<TrackEntry> AnimationState::NewEntry(int track, const Animation& animation, bool loop,
                                                     bool isSyncPlay) const {
  CheckTrack(track);
  // Timelines name bones and slots by index: only this data's animations fit its skeletons.
  const bool ours = std::any_of(data_->animations.begin(), data_->animations.end(),
                                [&animation](const Animation& a) { return &a == &animation; });
  // The comparison is by address, so a copy of one of the animations is refused too.
  if (!ours) throw std::invalid_argument("Animation \"" + animation.name + "\" is not of this skeleton");
  std::unique_ptr<TrackEntry> entry(new TrackEntry(track, animation, loop));
  entry->sync_ = isSyncPlay;
  entry->mixDuration = default_mix_;
  return entry;
}

TrackEntry& AnimationState::SetAnimation(int track, std::string_view animationName, bool loop, bool isSyncPlay) {
  const Animation* animation = data_->FindAnimation(animationName);
  if (animation == nullptr) throw std::invalid_argument("Animation not found: " + std::string(animationName));
  return SetAnimation(track, *animation, loop, isSyncPlay);
}

TrackEntry& AnimationState::SetAnimation(int track, const Animation& animation, bool loop, bool isSyncPlay) {
  // Made first because it may throw, which then leaves the track and its queue untouched.
  std::unique_ptr<TrackEntry> entry = NewEntry(track, animation, loop, isSyncPlay);
  TrackEntry& made = *entry;
  if (static_cast<int>(tracks_.size()) > track && tracks_[static_cast<size_t>(track)]) {
    // Queued entries never started, so they are destroyed without an End note, and references to
    // them become invalid.
    tracks_[static_cast<size_t>(track)]->next_.reset();
  }
  MakeCurrent(std::move(entry));
  Drain();
  return made;
}

TrackEntry& AnimationState::AddAnimation(int track, std::string_view animationName, bool loop, float delay,
                                         bool isSyncPlay) {
  const Animation* animation = data_->FindAnimation(animationName);
  if (animation == nullptr) throw std::invalid_argument("Animation not found: " + std::string(animationName));
  return AddAnimation(track, *animation, loop, delay, isSyncPlay);
}

TrackEntry& AnimationState::AddAnimation(int track, const Animation& animation, bool loop, float delay,
                                         bool isSyncPlay) {
  std::unique_ptr<TrackEntry> entry = NewEntry(track, animation, loop, isSyncPlay);
  TrackEntry& made = *entry;
  if (!std::isfinite(delay)) delay = 0;
  TrackEntry* last = GetCurrent(track);
  if (last == nullptr) {
    MakeCurrent(std::move(entry));
    // Without a predecessor to wait for, the delay becomes negative track time: a delay of 2
    // starts at -2 and counts up to 0. This comes before Drain so that Start listeners see the
    // final time.
    made.trackTime -= std::max(delay, 0.f);
    Drain();
    return made;
  }
  while (last->next_) last = last->next_.get();
  // The delay is measured on the predecessor's track time. A positive one is taken as given;
  // otherwise it counts back from the predecessor's end less the mix. With duration 2, mix 0.2 and
  // delay 0 the entry starts at 1.8, so the mix finishes as the old animation ends. Changing the
  // mix duration later does not recompute it.
  made.delay = delay > 0 ? delay : std::max(0.f, delay + last->animationEnd() - made.mixDuration);
  last->next_ = std::move(entry);
  return made;
}

// Installs the entry and queues its Start note but does not call listeners; the callers drain when
// their own changes are done.
void AnimationState::MakeCurrent(std::unique_ptr<TrackEntry> entry) {
  const size_t track = static_cast<size_t>(entry->track_);
  if (tracks_.size() <= track) tracks_.resize(track + 1);
  entry->trackTime = StartTime(*entry);
  entry->trackLast = entry->trackTime;
  std::unique_ptr<TrackEntry> previous = std::move(tracks_[track]);
  if (previous) {
    // Only a pose that was shown can be mixed out of; the one it mixed from ends now.
    if (entry->mixDuration > 0 && previous->lastApplied >= 0) {
      // Ending the older entry here keeps the mix to two animations instead of a growing chain.
      if (previous->mixing_from_) End(std::move(previous->mixing_from_));
      entry->mixing_from_ = std::move(previous);
    } else {
      End(std::move(previous));
    }
  }
  TrackEntry* current = entry.get();
  tracks_[track] = std::move(entry);
  notes_.push_back({Kind::Start, current, nullptr});
}

// Accepts null, as ClearTracks passes empty slots. An entry still being mixed out ends first, so
// its End note precedes this one's.
void AnimationState::End(std::unique_ptr<TrackEntry> entry) {
  if (!entry) return;
  entry->next_.reset();
  if (entry->mixing_from_) End(std::move(entry->mixing_from_));
  notes_.push_back({Kind::End, entry.get(), nullptr});
  // Ownership moves here because the note just queued, and perhaps a caller's reference, still
  // point to the entry.
  ended_.push_back(std::move(entry));
}

void AnimationState::ClearTrack(int track) {
  // Unlike starting an animation, clearing an unknown or empty track is no error.
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || !tracks_[static_cast<size_t>(track)]) return;
  End(std::move(tracks_[static_cast<size_t>(track)]));
  Drain();
}

void AnimationState::ClearTracks() {
  // Listeners run only after the loop, when all tracks are already empty.
  for (auto& entry : tracks_) End(std::move(entry));
  Drain();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)].get();
}

// Finds the lowest track with something left to show. It looks at the time last applied, not the
// track time: an entry of duration 2 advanced to 2.1 but last posed at 1.9 still counts until the
// next Apply.
TrackEntry* AnimationState::GetCurrentTrack() const {
  for (const auto& entry : tracks_) {
    if (!entry) continue;
    if (const TrackEntry* next = entry->next_.get()) {
      if (entry->lastApplied - next->delay < 0) return entry.get();
    } else if (entry->loop || entry->lastApplied < entry->animationEnd() || entry->mixing_from_) {
      return entry.get();
    }
  }
  return nullptr;
}

void AnimationState::AdvanceMix(TrackEntry& entry, float delta) {
  TrackEntry* from = entry.mixing_from_.get();
  if (from == nullptr) return;
  from->trackLast = from->trackTime;
  // The outgoing animation keeps moving at its own time scale, while the mix itself ignores the
  // entries' scales.
  from->trackTime += delta * from->timeScale;
  entry.mixTime += delta;
  if (entry.mixTime >= entry.mixDuration) End(std::move(entry.mixing_from_));
}

void AnimationState::QueueCompletion(TrackEntry& entry) {
  const float duration = entry.animationEnd();
  if (entry.trackTime < 0) return;
  bool complete = false;
  // Loops complete when the pass number grows: with duration 2, going from 3.9 to 4.1 moves from
  // pass 1 to pass 2. A step over several passes gives one note. Without looping, `completed_`
  // limits it to once per entry.
  if (entry.loop && duration > 0) {
    complete = entry.trackTime >= duration &&
               std::floor(entry.trackTime / duration) > std::floor(std::max(entry.trackLast, 0.f) / duration);
  } else if (!entry.completed_ && entry.trackTime >= duration) {
    entry.completed_ = true;
    complete = true;
  }
  if (complete) notes_.push_back({Kind::Complete, &entry, nullptr});
}

// Inside a listener the ended entries must stay, since notes not yet delivered may point to them.
void AnimationState::Update(float delta) {
  // Entries that ended before this update may go now: nobody was promised them any longer.
  if (!draining_) ended_.clear();
  // A NaN or infinite step would stay in the track times for good.
  if (!std::isfinite(delta)) return;
  delta *= timeScale;
  for (size_t t = 0; t < tracks_.size(); ++t) {
    TrackEntry* entry = tracks_[t].get();
    if (entry == nullptr) continue;
    entry->trackLast = entry->trackTime;
    entry->trackTime += delta * entry->timeScale;
    AdvanceMix(*entry, delta);
    // Queued before the handover below, so Complete of the old entry comes before Start of the
    // next.
    QueueCompletion(*entry);
    if (entry->next_ && entry->trackTime >= entry->next_->delay) {
      // The time past the switch point carries over: at 2.0 with a delay of 1.8 the new entry
      // starts 0.2 further on, times its own scale. One entry per track can start in an update; a
      // further one waits for the next.
      const float over = entry->trackTime - entry->next_->delay;
      std::unique_ptr<TrackEntry> next = std::move(entry->next_);
      TrackEntry& started = *next;
      MakeCurrent(std::move(next));
      started.trackTime += over * started.timeScale;
    }
  }
  Drain();
}

// Covers times after `from` up to and including `to`, so neighbouring calls neither repeat nor
// lose an event. Looping with duration 2 and a key at 0.5, going from 2.25 to 2.75 gives k = 1 and
// a pass at 2.5, which counts. Each key is noted at most once per call, however many passes went
// by.
void AnimationState::QueueEvents(TrackEntry& entry, float from, float to) {
  if (to < 0) return;
  const float duration = entry.animationEnd();
  const bool wraps = entry.loop && duration > 0;
  for (const SkeletonEvent& e : entry.animation_->events) {
    bool passed = false;
    if (wraps) {
      // The last pass of the key's time up to `to` lies after `from`.
      const float k = std::floor((to - e.time) / duration);
      passed = k >= 0 && k * duration + e.time > from;
    } else {
      passed = e.time > from && e.time <= to;
    }
    if (passed) notes_.push_back({Kind::Event, &entry, &e});
  }
}

void AnimationState::Apply(Skeleton& skeleton) {
  // Timelines work by index, so a skeleton of other data is left alone.
  if (&skeleton.data() != data_.get()) return;
  for (const auto& slot : tracks_) {
    TrackEntry* entry = slot.get();
    if (entry == nullptr) continue;
    float mix = 1;
    // The outgoing pose goes on first at its own alpha, then the current one over it: 0.05 into a
    // mix of 0.2 scales its alpha by 0.25. Only the current entry queues events.
    if (TrackEntry* from = entry->mixing_from_.get()) {
      from->animation_->Apply(skeleton, from->AnimationTime(), from->alpha);
      from->lastApplied = from->trackTime;
      mix = entry->mixDuration > 0 ? std::min(1.f, entry->mixTime / entry->mixDuration) : 1.f;
    }
    entry->animation_->Apply(skeleton, entry->AnimationTime(), mix * entry->alpha);
    QueueEvents(*entry, entry->lastApplied, entry->trackTime);
    entry->lastApplied = entry->trackTime;
  }
  Drain();
}

int AnimationState::Listen(Kind kind, EntryListener onEntry, EventListener onEvent) {
  // Shared ownership lets Drain hold a listener while that listener changes the list.
  listeners_.push_back(
      std::make_shared<Listener>(Listener{next_listener_id_, kind, std::move(onEntry), std::move(onEvent)}));
  return next_listener_id_++;
}

int AnimationState::AddStartListener(EntryListener listener) {
  return Listen(Kind::Start, std::move(listener), nullptr);
}
int AnimationState::AddCompleteListener(EntryListener listener) {
  return Listen(Kind::Complete, std::move(listener), nullptr);
}
int AnimationState::AddEndListener(EntryListener listener) { return Listen(Kind::End, std::move(listener), nullptr); }
int AnimationState::AddEventListener(EventListener listener) {
  return Listen(Kind::Event, nullptr, std::move(listener));
}

void AnimationState::RemoveListener(int id) {
  for (const auto& l : listeners_)
    if (l->id == id) l->removed = true;
  if (!draining_) std::erase_if(listeners_, [](const std::shared_ptr<Listener>& l) { return l->removed; });
}

void AnimationState::ClearListeners() {
  for (const auto& l : listeners_) l->removed = true;
  if (!draining_) listeners_.clear();
}

void AnimationState::Drain() {
  // A call from inside a listener returns here, and the outer loop delivers the new notes because
  // it rereads the size each time.
  if (draining_) return;
  draining_ = true;
  // The owner may let the state go from inside a listener.
  const std::shared_ptr<AnimationState> keep = weak_from_this().lock();
  for (size_t n = 0; n < notes_.size(); ++n) {
    // Copied, since a listener may queue more notes and make the vector reallocate.
    const Note note = notes_[n];
    // Listeners added meanwhile hear the notes after this one.
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
      const std::shared_ptr<Listener> listener = listeners_[i];
      if (listener->removed || listener->kind != note.kind) continue;
      if (note.kind == Kind::Event) {
        listener->onEvent(*note.entry, *note.event);
      } else {
        listener->onEntry(*note.entry);
      }
    }
  }
  notes_.clear();
  draining_ = false;
  std::erase_if(listeners_, [](const std::shared_ptr<Listener>& l) { return l->removed; });
}

}  // namespace engine

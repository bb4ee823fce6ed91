/*
 * Tracks playback as plain state that Update advances each time it runs. The main clip counts up
 * in time_, while one-shots count down their remaining seconds independently. Stop resets both,
 * and also runs on disable.
 */
#include "engine/media/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/facades.h"

namespace engine {

void AudioSource::set_clip(AudioClip* clip) {
  if (clip_.get() == clip) return;
  playing_ = false;
  paused_ = false;
  time_ = 0;
  clip_ = clip;
}

void AudioSource::set_volume(float v) { volume_ = std::clamp(v, 0.f, 1.f); }

void AudioSource::Play() {
  time_ = 0;
  paused_ = false;
  playing_ = clip_.get() != nullptr;
  if (playing_) ++play_count_;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
  one_shots_.clear();
}

// Pausing a source that isn't playing leaves it unpaused.
void AudioSource::Pause() { paused_ = playing_; }

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(AudioClip* clip, float) {
  if (clip == nullptr || !isActiveAndEnabled()) return;
  one_shots_.push_back({clip, clip->length()});
}

void AudioSource::OnEnable() {
  if (play_on_awake_ && clip_.get() != nullptr) Play();
}

void AudioSource::Update() {
  // The sign of pitch is dropped, so -2 runs forward at double speed.
  const double step = Time::unscaledDeltaTime() * std::abs(pitch_);
  // One-shots advance before the pause check, so pausing holds only the main clip.
  std::erase_if(one_shots_, [step](OneShot& s) {
    s.left -= step;
    return s.clip.get() == nullptr || s.left <= 0;
  });
  if (!playing_ || paused_) return;
  const AudioClip* clip = clip_.get();
  if (clip == nullptr) {
    Stop();
    return;
  }
  time_ += step;
  if (time_ < clip->length()) return;
  if (loop_ && clip->length() > 0) {
    // Keeps the overshoot: at 2.25 s into a 2 s clip, playback goes on from 0.25. A zero length
    // never gets here, as fmod would give NaN.
    time_ = std::fmod(time_, clip->length());
  } else {
    playing_ = false;
    time_ = 0;
  }
}

}  // namespace engine

#include "engine/media/audio_source.h"

#include "engine/core/engine.h"
#include "engine/core/facades.h"

namespace engine {

void AudioSource::set_clip(AudioClip* clip) {
  if (clip_.get() == clip) return;
  Stop();
  clip_ = clip;
}

void AudioSource::Play() {
  time_ = 0;
  playing_ = clip_.get() != nullptr;
}

void AudioSource::Stop() {
  playing_ = false;
  time_ = 0;
}

void AudioSource::Update() {
  if (!playing_) return;
  const AudioClip* clip = clip_.get();
  time_ += Time::unscaledDeltaTime();
  if (clip == nullptr || time_ >= clip->length()) Stop();
}

}  // namespace engine

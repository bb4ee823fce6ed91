// A sound channel on a scene object: plays one clip at a time, once. There is no mixer in the
// headless engine, only the state: whether it plays and how far it has got. Playback runs in
// unscaled time (sound does not slow with the game) and ends with the clip. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/media/audio_clip.h"

namespace engine {

class AudioSource final : public Behaviour {
 public:
  AudioClip* clip() const { return clip_.get(); }
  // Changing the clip stops what plays.
  void set_clip(AudioClip* clip);
  // Plays the clip from its start; without a clip nothing plays.
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the clip; 0 when stopped.
  double time() const { return time_; }

  void Update() override;
  void OnDisable() override { Stop(); }

 private:
  Ref<AudioClip> clip_;
  bool playing_ = false;
  double time_ = 0;
};

}  // namespace engine

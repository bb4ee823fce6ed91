// A sound channel on a scene object. There is no mixer in the headless engine, only the state:
// the clip, volume, pitch, looping and mute, whether it plays or is paused and how far it has
// got. Playback runs in unscaled time (sound does not slow with the game) at `pitch` times
// speed and ends with the clip unless it loops. One-shots overlap on the same source without
// touching its clip. Main thread only.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/media/audio_clip.h"

namespace engine {

class AudioSource final : public Behaviour {
 public:
  AudioClip* clip() const { return clip_.get(); }
  // Changing the clip stops what plays.
  void set_clip(AudioClip* clip);
  // Within [0, 1].
  float volume() const { return volume_; }
  void set_volume(float v);
  float pitch() const { return pitch_; }
  void set_pitch(float p) { pitch_ = p; }
  bool loop() const { return loop_; }
  void set_loop(bool on) { loop_ = on; }
  bool mute() const { return mute_; }
  void set_mute(bool on) { mute_ = on; }
  // Plays the clip when the source is enabled.
  bool playOnAwake() const { return play_on_awake_; }
  void set_playOnAwake(bool on) { play_on_awake_ = on; }

  // Plays the clip from its start; without a clip nothing plays.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // Holds the clip where it is; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Plays `clip` once beside whatever plays; the source's clip is left alone.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1);

  // The clip plays (not paused).
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return playing_ && paused_; }
  // One-shots still sounding.
  int oneShotCount() const { return static_cast<int>(one_shots_.size()); }
  // Seconds into the clip; 0 when stopped.
  double time() const { return time_; }
  // How often Play started the clip (tests tell restarts from resumes by it).
  int playCount() const { return play_count_; }

  void OnEnable() override;
  void Update() override;
  void OnDisable() override { Stop(); }

 private:
  struct OneShot {
    Ref<AudioClip> clip;
    double left;
  };

  Ref<AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool play_on_awake_ = true;
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0;
  int play_count_ = 0;
  std::vector<OneShot> one_shots_;
};

// The ears of the scene: the listener that sounds are heard through.
class AudioListener final : public Behaviour {};

}  // namespace engine

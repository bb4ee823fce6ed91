// The service behind all music and sound effects: one looping music channel on a child object
// "MusicPlayer" (made at the first music play) and a growing pool of sound channels, each an
// audio source on a child object "SoundPlayer_{n}" of the service, where n is the channel's
// number. Channels are never removed, so their numbers stay valid. Clips are found by name in
// the loaded bundles (name + ".wav"), else among the built-in clips. Volumes and mute flags
// live in memory only. Kept across scene loads. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"

namespace qv {

class AudioManager : public engine::Behaviour {
 public:
  // The live service, else one found in the loaded scenes, else a new object "AudioManager".
  static AudioManager* INSTANCE();

  float MusicVolume() const { return _musicVolume; }
  // Clamped to [0, 1]; applies to the music channel at once.
  void set_MusicVolume(float volume);
  float SoundVolume() const { return _soundVolume; }
  // Clamped to [0, 1]; applies to sounds started afterwards.
  void set_SoundVolume(float volume);
  bool MusicMute() const { return _musicMute; }
  // Muting stops the music; unmuting plays the music last asked for from its start.
  void set_MusicMute(bool mute);
  bool SoundMute() const { return _soundMute; }
  // While set, new sounds are refused; sounds already playing go on.
  void set_SoundMute(bool mute) { _soundMute = mute; }

  // Records the name as the music last asked for and plays its clip as music when one is found.
  void PlayMusic(const std::string& musicName);
  // Plays `audioClip` looping on the music channel from its start; nothing while music is muted.
  void PlayMusic(engine::AudioClip* audioClip);
  // Pauses or resumes the music; nothing before any music has played.
  void PauseMusic(bool isPause = true);

  // Plays the clip of that name once (see PlaySound(clip)); -1 when no clip has the name.
  int PlaySound(const std::string& soundName, int sPlayerIndex = -1);
  // Plays `audioClip` once: on channel `sPlayerIndex` when it exists (cutting its sound off),
  // else on the first idle channel, else on a new one. Returns the channel's number; -1 for no
  // clip or while sounds are muted.
  int PlaySound(engine::AudioClip* audioClip, int sPlayerIndex = -1);

  // The music channel; null before the first music play.
  engine::AudioSource* musicPlayer() const { return _musicPlayer.get(); }
  // Sound channel `index`, or null.
  engine::AudioSource* soundPlayer(int index) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::AudioClip* FindClip(const std::string& name);
  engine::AudioSource* ChooseChannel(int& index);

  engine::Ref<engine::AudioSource> _musicPlayer;
  float _musicVolume = 1;
  bool _musicMute = false;
  std::vector<engine::Ref<engine::AudioSource>> _soundPlayerList;
  float _soundVolume = 1;
  bool _soundMute = false;
  std::string _lastMusicName;
  // The music asked for while muted: unmuting plays it rather than the clip it would replace.
  engine::Ref<engine::AudioClip> _pendingMusic;
};

}  // namespace qv

// The service behind every sound effect: a growing pool of sound channels, each an audio source
// on a child object "SoundPlayer_{n}" of the service, where n is the channel's number. Channels
// are never removed, so their numbers stay valid. Kept across scene loads. Main thread only.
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

  // Plays the clip of that name once (see PlaySound(clip)); -1 when no clip has the name.
  int PlaySound(const std::string& soundName, int sPlayerIndex = -1);
  // Plays `audioClip` once: on channel `sPlayerIndex` when it exists (cutting its sound off),
  // else on the first idle channel, else on a new one. Returns the channel's number, -1 for no clip.
  int PlaySound(engine::AudioClip* audioClip, int sPlayerIndex = -1);

  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::AudioClip* FindClip(const std::string& name);
  engine::AudioSource* ChooseChannel(int& index);

  std::vector<engine::Ref<engine::AudioSource>> _soundPlayerList;
};

}  // namespace qv

// The static entry through which the rest of the system plays sounds and music, and a small
// component that plays a named sound or music on request. Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/media/audio_clip.h"

namespace qv {

class AudioPlayer : public engine::Behaviour {
 public:
  // Plays a sound effect once through the audio manager. A name that does not contain "audio"
  // is a UI sound and is looked up under "audio/main/ui/". Returns the manager's channel number,
  // or -1 when no clip has the name.
  static int PlaySound(const std::string& audioName);
  // The audio manager's operations of the same name.
  static int PlaySound(engine::AudioClip* audioClip, int sPlayerIndex);
  static void PlayMusic(const std::string& musicName);
  static void PlayMusic(engine::AudioClip* audioClip);
  static void PauseMusic(bool isPause = true);

  // Plays `audioName` as music when isMusicPlayer, else as a sound; the name is used as given.
  void Play(const std::string& audioName);

  bool isMusicPlayer = false;
};

}  // namespace qv

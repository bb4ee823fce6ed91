/*
 * Forwards calls to the AudioManager service, which is fetched at each call, so no state is kept
 * here beyond the component's isMusicPlayer choice.
 */
#include "media/audio_player.h"

#include "media/audio_manager.h"

namespace qv {

int AudioPlayer::PlaySound(const std::string& audioName) {
  // "click" becomes "audio/main/ui/click", while "audio/battle/hit" passes unchanged; the test
  // finds "audio" anywhere in the name, not just at its start.
  const bool named = audioName.find("audio") != std::string::npos;
  return AudioManager::INSTANCE()->PlaySound(named ? audioName : "audio/main/ui/" + audioName, -1);
}

int AudioPlayer::PlaySound(engine::AudioClip* audioClip, int sPlayerIndex) {
  return AudioManager::INSTANCE()->PlaySound(audioClip, sPlayerIndex);
}

void AudioPlayer::PlayMusic(const std::string& musicName) { AudioManager::INSTANCE()->PlayMusic(musicName); }

void AudioPlayer::PlayMusic(engine::AudioClip* audioClip) { AudioManager::INSTANCE()->PlayMusic(audioClip); }

void AudioPlayer::PauseMusic(bool isPause) { AudioManager::INSTANCE()->PauseMusic(isPause); }

void AudioPlayer::Play(const std::string& audioName) {
  if (isMusicPlayer) {
    AudioManager::INSTANCE()->PlayMusic(audioName);
  } else {
    AudioManager::INSTANCE()->PlaySound(audioName, -1);
  }
}

}  // namespace qv

#include "media/audio_player.h"

#include "media/audio_manager.h"

namespace qv {

int AudioPlayer::PlaySound(const std::string& audioName) {
  const bool named = audioName.find("audio") != std::string::npos;
  return AudioManager::INSTANCE()->PlaySound(named ? audioName : "audio/main/ui/" + audioName, -1);
}

}  // namespace qv

#include "media/media_hooks.h"

#include "media/audio_player.h"
#include "services/timer/u_timer.h"

namespace qv {

void InstallMediaHooks() { UTimer::SetSoundPlayer(&AudioPlayer::PlaySound); }

}  // namespace qv

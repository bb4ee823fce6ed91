/*
 * Does the media layer's start-up wiring: one function hands the timers a sound function, the
 * other enters the media components in the type registry, with their named fields, events and
 * methods.
 */
#include "media/media_hooks.h"

#include "engine/core/reflection.h"
#include "engine/media/media_assets.h"
#include "media/audio_manager.h"
#include "media/audio_player.h"
#include "media/button_sound.h"
#include "media/media_player.h"
#include "media/sound_player.h"
#include "services/timer/u_timer.h"

namespace qv {

// PlaySound is overloaded; the parameter type of SetSoundPlayer decides which overload's address
// is taken, so changing either signature can break this line.
void InstallMediaHooks() { UTimer::SetSoundPlayer(&AudioPlayer::PlaySound); }

void RegisterMediaTypes() {
  engine::RegisterMediaAssetKinds();
  using engine::TypeRegistry;
  TypeRegistry::Register<AudioManager>("AudioManager");
  TypeRegistry::Register<AudioPlayer>("AudioPlayer")
      .Field("isMusicPlayer", &AudioPlayer::isMusicPlayer)
      .Method("Play", &AudioPlayer::Play);
  // The key carries the namespace, which keeps it apart from a plain "SoundPlayer".
  TypeRegistry::Register<UDesign::SoundPlayer>("UDesign.SoundPlayer");
  TypeRegistry::Register<ButtonSound>("ButtonSound").Field("_clickSound", &ButtonSound::_clickSound);
  TypeRegistry::Register<MediaPlayer>("MediaPlayer")
      .Field("_videoSource", &MediaPlayer::_videoSource)
      .Field("_videoName", &MediaPlayer::_videoName)
      .Field("_isAudioEnable", &MediaPlayer::_isAudioEnable)
      .Field("_skipFrameCount", &MediaPlayer::_skipFrameCount)
      .Event("_preparedEvent", &MediaPlayer::preparedEvent)
      .Event("_completeEvent", &MediaPlayer::completeEvent)
      .Event("_errorEvent", &MediaPlayer::errorEvent)
      .Method("Stop", &MediaPlayer::Stop)
      .Method("Pause", &MediaPlayer::Pause)
      .Method("Play", &MediaPlayer::Play);
}

}  // namespace qv

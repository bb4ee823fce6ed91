/*
 * Drives the player's tween over the component's life: Play builds a fresh one with MakeTween and
 * starts it forwards or backwards, Start may call Play, and OnDisable may destroy the result.
 */
#include "anim/players/tween_player.h"

#include "media/audio_player.h"

namespace qv::UAnimation {

void TweenPlayer::Play(bool inverse) {
  if (!_target) _target = gameObject();
  Tween& tween = MakeTween(*_target, preferTimeScale());
  if (inverse) {
    tween.set_currentTime(_duration);
    tween.GoInverse();
  } else {
    tween.Go(_onTweenComplete);
  }
}

void TweenPlayer::PlaySound(const std::string& soundName) { AudioPlayer::PlaySound(soundName); }

void TweenPlayer::Start() {
  if (_autoPlay) Play(false);
}

void TweenPlayer::OnDisable() {
  if (_destroyWhenDisable) {
    if (Tween* live = _tween.get()) live->Destroy();
  }
}

}  // namespace qv::UAnimation

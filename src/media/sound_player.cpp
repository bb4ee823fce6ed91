/*
 * Plays one-shot clips on a single live player that outlasts scene loads, creating the player and
 * an audio listener when they are lacking.
 */
#include "media/sound_player.h"

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/scene_singleton.h"

namespace qv::UDesign {

SoundPlayer* SoundPlayer::Instance() {
  EnsureListener();
  return engine::SceneSingleton<SoundPlayer>::Get("SoundPlayer");
}

engine::AudioListener* SoundPlayer::EnsureListener() {
  return engine::SceneSingleton<engine::AudioListener>::Get("AudioListener");
}

void SoundPlayer::Play(engine::AudioClip* clip) {
  // The player found may have no audio source; the clip is then dropped.
  if (engine::AudioSource* s = Instance()->source()) s->PlayOneShot(clip);
}

engine::AudioSource* SoundPlayer::source() const { return gameObject()->GetComponent<engine::AudioSource>(); }

void SoundPlayer::Awake() {
  SoundPlayer* live = engine::SceneSingleton<SoundPlayer>::Live();
  if (live != nullptr && live != this) {
    engine::Debug::LogError("Only one SoundPlayer can exist in scene!!");
    // Returning here skips the audio source and DontDestroyOnLoad below, so a duplicate is not
    // kept across scene loads.
    return;
  }
  engine::SceneSingleton<SoundPlayer>::Set(this);
  engine::DontDestroyOnLoad(gameObject());
  gameObject()->AddComponent<engine::AudioSource>()->set_playOnAwake(false);
}

void SoundPlayer::OnDestroy() { engine::SceneSingleton<SoundPlayer>::Release(this); }

}  // namespace qv::UDesign

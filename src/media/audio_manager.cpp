/*
 * Plays music on one looping channel and sounds on a pool of channels, making each audio source
 * when it is first needed. Both PlayMusic forms meet in the clip form, which parks the clip in
 * _pendingMusic while music is muted; set_MusicMute takes it up again. Both PlaySound forms meet
 * in their clip form, where ChooseChannel settles the channel number that callers get back.
 */
#include "media/audio_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/core/scene_singleton.h"
#include "resources/game_res_loader.h"

namespace qv {

AudioManager* AudioManager::INSTANCE() { return engine::SceneSingleton<AudioManager>::Get("AudioManager"); }

void AudioManager::Awake() {
  if (gameObject()->GetComponent<engine::AudioListener>() == nullptr)
    gameObject()->AddComponent<engine::AudioListener>();
  // The channels are children of this object, so they outlive scene loads with it.
  engine::DontDestroyOnLoad(gameObject());
}

void AudioManager::OnDestroy() { engine::SceneSingleton<AudioManager>::Release(this); }

void AudioManager::set_MusicVolume(float volume) {
  _musicVolume = std::clamp(volume, 0.f, 1.f);
  if (engine::AudioSource* music = _musicPlayer.get()) music->set_volume(_musicVolume);
}

void AudioManager::set_SoundVolume(float volume) { _soundVolume = std::clamp(volume, 0.f, 1.f); }

void AudioManager::set_MusicMute(bool mute) {
  // Set before the calls below, because PlayMusic would park the clip again if it still saw the
  // mute.
  _musicMute = mute;
  engine::AudioSource* music = _musicPlayer.get();
  if (mute) {
    if (music != nullptr) music->Stop();
    return;
  }
  if (engine::AudioClip* pending = _pendingMusic.get()) {
    // Cleared so that a later unmute does not bring this clip back over newer music: mute, ask for
    // A, unmute, play B, mute and unmute must give B.
    _pendingMusic.reset();
    PlayMusic(pending);
  } else if (music != nullptr && music->clip() != nullptr) {
    music->Play();
  } else if (!_lastMusicName.empty()) {
    // Reached when the channel has no clip, for example because the name was not found earlier; it
    // gets another lookup.
    PlayMusic(_lastMusicName);
  }
}

void AudioManager::PlayMusic(const std::string& musicName) {
  _lastMusicName = musicName;
  if (engine::AudioClip* clip = FindClip(musicName)) PlayMusic(clip);
}

void AudioManager::PlayMusic(engine::AudioClip* audioClip) {
  if (_musicMute) {
    // Kept so that unmuting plays the music asked for last, not the one it replaced.
    if (audioClip != nullptr) _pendingMusic = audioClip;
    return;
  }
  if (audioClip == nullptr) return;
  engine::AudioSource* music = _musicPlayer.get();
  if (music == nullptr) {
    engine::GameObject* holder = engine::GameObject::Create("MusicPlayer", transform());
    music = holder->AddComponent<engine::AudioSource>();
    music->set_playOnAwake(false);
    _musicPlayer = music;
  }
  music->set_clip(audioClip);
  music->set_volume(_musicVolume);
  music->set_loop(true);
  music->set_pitch(1);
  music->Play();
}

void AudioManager::PauseMusic(bool isPause) {
  engine::AudioSource* music = _musicPlayer.get();
  if (music == nullptr) return;
  if (isPause) {
    music->Pause();
  } else {
    music->UnPause();
  }
}

int AudioManager::PlaySound(const std::string& soundName, int sPlayerIndex) {
  if (_soundMute) return -1;
  return PlaySound(FindClip(soundName), sPlayerIndex);
}

int AudioManager::PlaySound(engine::AudioClip* audioClip, int sPlayerIndex) {
  if (_soundMute || audioClip == nullptr) return -1;
  int index = sPlayerIndex;
  engine::AudioSource* channel = ChooseChannel(index);
  channel->set_clip(audioClip);
  channel->set_volume(_soundVolume);
  // soundPlayer() hands channels out, so a caller may have muted this one; left muted, it would
  // play silently.
  channel->set_mute(false);
  channel->Play();
  return index;
}

engine::AudioSource* AudioManager::soundPlayer(int index) const {
  if (index < 0 || index >= static_cast<int>(_soundPlayerList.size())) return nullptr;
  return _soundPlayerList[static_cast<size_t>(index)].get();
}

engine::AudioClip* AudioManager::FindClip(const std::string& name) {
  if (name.empty()) return nullptr;
  // The suffix is for the bundles only: "click" is sought there as "click.wav", then as "click"
  // among the built-in clips.
  if (auto* clip = GameResLoader::INSTANCE()->LoadRes<engine::AudioClip>(name + ".wav")) return clip;
  return engine::BuiltinAudioClips::Find(name);
}

// With channels 0 and 2 busy and 1 idle, index -1 becomes 1; with all three busy a fourth is made
// and index becomes 3.
engine::AudioSource* AudioManager::ChooseChannel(int& index) {
  if (engine::AudioSource* asked = soundPlayer(index)) return asked;
  const int count = static_cast<int>(_soundPlayerList.size());
  for (int i = 0; i < count; ++i) {
    engine::AudioSource* channel = _soundPlayerList[static_cast<size_t>(i)].get();
    // A channel whose source is gone is passed over but keeps its slot, so the other numbers do
    // not shift.
    if (channel != nullptr && !channel->isPlaying()) {
      index = i;
      return channel;
    }
  }
  engine::GameObject* holder = engine::GameObject::Create("SoundPlayer_" + std::to_string(count), transform());
  auto* channel = holder->AddComponent<engine::AudioSource>();
  channel->set_playOnAwake(false);
  channel->set_loop(false);
  channel->set_pitch(1);
  _soundPlayerList.emplace_back(channel);
  index = count;
  return channel;
}

}  // namespace qv

#include "media/audio_manager.h"

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/core/scene_singleton.h"

namespace qv {

AudioManager* AudioManager::INSTANCE() { return engine::SceneSingleton<AudioManager>::Get("AudioManager"); }

void AudioManager::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void AudioManager::OnDestroy() { engine::SceneSingleton<AudioManager>::Release(this); }

int AudioManager::PlaySound(const std::string& soundName, int sPlayerIndex) {
  return PlaySound(FindClip(soundName), sPlayerIndex);
}

int AudioManager::PlaySound(engine::AudioClip* audioClip, int sPlayerIndex) {
  if (audioClip == nullptr) return -1;
  int index = sPlayerIndex;
  engine::AudioSource* channel = ChooseChannel(index);
  channel->set_clip(audioClip);
  channel->Play();
  return index;
}

engine::AudioClip* AudioManager::FindClip(const std::string& name) {
  if (name.empty()) return nullptr;
  return engine::BuiltinAudioClips::Find(name);
}

engine::AudioSource* AudioManager::ChooseChannel(int& index) {
  const int count = static_cast<int>(_soundPlayerList.size());
  if (index >= 0 && index < count) {
    if (engine::AudioSource* asked = _soundPlayerList[static_cast<size_t>(index)].get()) return asked;
  }
  for (int i = 0; i < count; ++i) {
    engine::AudioSource* channel = _soundPlayerList[static_cast<size_t>(i)].get();
    if (channel != nullptr && !channel->isPlaying()) {
      index = i;
      return channel;
    }
  }
  engine::GameObject* holder = engine::GameObject::Create("SoundPlayer_" + std::to_string(count), transform());
  auto* channel = holder->AddComponent<engine::AudioSource>();
  _soundPlayerList.emplace_back(channel);
  index = count;
  return channel;
}

}  // namespace qv

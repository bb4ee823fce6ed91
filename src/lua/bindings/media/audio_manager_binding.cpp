// AudioManager: the music and sound-effect service. PlaySound takes a clip name or a clip, with
// or without a channel number (-1 picks an idle channel); PlayMusic a name or a clip.
#include <string>

#include "engine/luart/lua_class.h"
#include "lua/bindings/media/media_bindings.h"
#include "media/audio_manager.h"

namespace qv {

namespace {

// Bound as a static property, so the instance is fetched anew on each read instead of being
// captured at registration.
AudioManager* Instance() { return AudioManager::INSTANCE(); }
// PlaySound has several call forms, so each gets a function of its own with one exact signature. A
// function pointer carries no default arguments, which is why the form without a channel needs its
// own wrapper too.
int PlayNamed(AudioManager& self, const std::string& soundName) { return self.PlaySound(soundName); }
int PlayNamedOn(AudioManager& self, const std::string& soundName, int index) {
  return self.PlaySound(soundName, index);
}
// The clip forms mirror the named ones and likewise hand back the integer from PlaySound
// unchanged.
int PlayClip(AudioManager& self, engine::AudioClip* clip) { return self.PlaySound(clip); }
int PlayClipOn(AudioManager& self, engine::AudioClip* clip, int index) { return self.PlaySound(clip, index); }
void MusicNamed(AudioManager& self, const std::string& musicName) { self.PlayMusic(musicName); }
void MusicClip(AudioManager& self, engine::AudioClip* clip) { self.PlayMusic(clip); }
// Calls PauseMusic without an argument, leaving the choice of state to the service; the form below
// passes the script's boolean.
void Pause(AudioManager& self) { self.PauseMusic(); }
void PauseOrResume(AudioManager& self, bool isPause) { self.PauseMusic(isPause); }

}  // namespace

void Lua_AudioManager::reg(lua_State* L) {
  // Wrappers listed under one script name are its overloads. Those of PlaySound differ in the
  // first argument, text or clip, and in whether a channel follows, so no two share a signature.
  engine::LuaClass<AudioManager>(L, "AudioManager")
      .Base<engine::Behaviour>()
      .StaticProperty<&Instance>("INSTANCE")
      .Property<&AudioManager::MusicVolume, &AudioManager::set_MusicVolume>("MusicVolume")
      .Property<&AudioManager::SoundVolume, &AudioManager::set_SoundVolume>("SoundVolume")
      .Property<&AudioManager::MusicMute, &AudioManager::set_MusicMute>("MusicMute")
      .Property<&AudioManager::SoundMute, &AudioManager::set_SoundMute>("SoundMute")
      .Method<&MusicNamed, &MusicClip>("PlayMusic")
      .Method<&Pause, &PauseOrResume>("PauseMusic")
      .Method<&PlayNamed, &PlayNamedOn, &PlayClip, &PlayClipOn>("PlaySound");
}

}  // namespace qv

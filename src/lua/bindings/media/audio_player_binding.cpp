// AudioPlayer: the static entry for sounds and music, and the component that plays its name.
#include <string>

#include "engine/luart/lua_class.h"
#include "lua/bindings/media/media_bindings.h"
#include "media/audio_player.h"

namespace qv {

namespace {

int SoundNamed(const std::string& audioName) { return AudioPlayer::PlaySound(audioName); }
// The clip form includes the index in its signature, while the named form above has none.
int SoundClip(engine::AudioClip* clip, int index) { return AudioPlayer::PlaySound(clip, index); }
void MusicNamed(const std::string& musicName) { AudioPlayer::PlayMusic(musicName); }
void MusicClip(engine::AudioClip* clip) { AudioPlayer::PlayMusic(clip); }
void Pause() { AudioPlayer::PauseMusic(); }
// Passes the wanted state explicitly, whereas the form above calls PauseMusic with no argument.
void PauseOrResume(bool isPause) { AudioPlayer::PauseMusic(isPause); }

}  // namespace

void Lua_AudioPlayer::reg(lua_State* L) {
  // Sounds, music and pausing are static and need no component. Play is a method, so scripts call
  // it on a particular AudioPlayer, the one whose isMusicPlayer field they can also set.
  engine::LuaClass<AudioPlayer>(L, "AudioPlayer")
      .Base<engine::Behaviour>()
      .Static<&SoundNamed, &SoundClip>("PlaySound")
      .Static<&MusicNamed, &MusicClip>("PlayMusic")
      .Static<&Pause, &PauseOrResume>("PauseMusic")
      .Method<&AudioPlayer::Play>("Play")
      .Field<&AudioPlayer::isMusicPlayer>("isMusicPlayer");
}

}  // namespace qv

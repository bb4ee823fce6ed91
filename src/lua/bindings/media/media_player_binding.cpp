// MediaPlayer: videos from bundles, streaming assets and URLs, with script functions for the
// prepared and complete moments. The source type is passed as its number.
#include <cstdint>
#include <string>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/media/media_bindings.h"
#include "media/media_player.h"

namespace qv {

namespace {

void ByName(MediaPlayer& self, const std::string& name) { self.PlayVideo(name); }
void ByNameLooping(MediaPlayer& self, const std::string& name, bool isLoop) { self.PlayVideo(name, isLoop); }
void ByNameFrom(MediaPlayer& self, const std::string& name, bool isLoop, int source) {
  self.PlayVideo(name, isLoop, static_cast<MediaPlayer::VideoSourceType>(source));
}
void ByClip(MediaPlayer& self, engine::VideoClip* clip, bool isLoop) { self.PlayVideo(clip, isLoop); }
std::string VideoName(MediaPlayer& self) { return self.videoName(); }
engine::VideoPlayer* Player(MediaPlayer& self) { return self.player(); }
engine::AudioSource* AudioPlayer(MediaPlayer& self) { return self.audioPlayer(); }
engine::RawImage* VideoImage(MediaPlayer& self) { return self.videoImage(); }
// Frame counts reach scripts as Lua integers (64-bit); no clip has more frames than that holds.
int64_t FrameCount(MediaPlayer& self) { return static_cast<int64_t>(self.GetFrameCount()); }

}  // namespace

void Lua_MediaPlayer::reg(lua_State* L) {
  engine::LuaClass<MediaPlayer>(L, "MediaPlayer")
      .Base<engine::Behaviour>()
      .Method<&ByName, &ByNameLooping, &ByNameFrom, &ByClip>("PlayVideo")
      .Method<&MediaPlayer::PlayVideoByUrl>("PlayVideoByUrl")
      .Method<&MediaPlayer::SetCompleteListener>("SetCompleteListener")
      .Method<&MediaPlayer::SetPreparedListener>("SetPreparedListener")
      .Method<&MediaPlayer::Pause>("Pause")
      .Method<&MediaPlayer::Play>("Play")
      .Method<&MediaPlayer::Stop>("Stop")
      .Method<&FrameCount>("GetFrameCount")
      .Method<&MediaPlayer::SetFrameIndex>("SetFrameIndex")
      .Method<&MediaPlayer::GetDuration>("GetDuration")
      .Property<&VideoName>("videoName")
      .Property<&Player>("player")
      .Property<&AudioPlayer>("audioPlayer")
      .Property<&VideoImage>("videoImage");
}

}  // namespace qv

// AudioPlayer: the static entry for playing sound effects by name.
#include "engine/luart/lua_class.h"
#include "lua/bindings/media/media_bindings.h"
#include "media/audio_player.h"

namespace qv {

void Lua_AudioPlayer::reg(lua_State* L) {
  engine::LuaClass<AudioPlayer>(L, "AudioPlayer")
      .Base<engine::Behaviour>()
      .Static<&AudioPlayer::PlaySound>("PlaySound");
}

}  // namespace qv

// GameCompress for scripts: gzip of byte strings and the text-pack reader.
#include <optional>
#include <string>
#include <vector>

#include "engine/luart/lua_class.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/bindings/services/services_bindings.h"
#include "services/compression/game_compress.h"

namespace qv {

namespace {

using lua_values::LuaArray;
using Bytes = std::vector<uint8_t>;  // ByteArray objects; scripts may pass strings

// Adapts the host's gzip functions to the types the script runtime reads and pushes. Byte buffers
// come in as Bytes, go through GameCompress, and return as bytes, one text or an array of texts.
// The two compress forms share one script name and differ by argument count.
Bytes Compress(const Bytes& data) { return GameCompress::Compress(data); }
Bytes CompressTimed(const Bytes& data, bool modifyTimeEnable) { return GameCompress::Compress(data, modifyTimeEnable); }
Bytes DeCompress(const Bytes& zipData) { return GameCompress::DeCompress(zipData); }
std::string DeCompressToString(const Bytes& zipData) { return GameCompress::DeCompressToString(zipData); }
std::optional<LuaArray<std::string>> MultiDeCompress(const Bytes& bytes, const LuaArray<bool>& isCompressed) {
  // The order is kept: a script's {true, false} becomes flags[0] = true and flags[1] = false.
  const std::vector<bool> flags(isCompressed.items.begin(), isCompressed.items.end());
  std::optional<std::vector<std::string>> texts = GameCompress::MultiDeCompress(bytes, flags);
  // A missing result is passed on as nullopt, which stays distinct from an empty array of texts.
  if (!texts) return std::nullopt;
  return LuaArray<std::string>{std::move(*texts)};
}

}  // namespace

void Lua_GameCompress::reg(lua_State* L) {
  engine::LuaClass<GameCompress>(L, "GameCompress")
      .Static<&Compress, &CompressTimed>("Compress")
      .Static<&DeCompress>("DeCompress")
      .Static<&DeCompressToString>("DeCompressToString")
      .Static<&MultiDeCompress>("MultiDeCompress");
}

}  // namespace qv

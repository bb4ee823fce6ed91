// GameBuildSetting for scripts: the build's identity and switches as static properties of the
// loaded settings asset (changes last for the running application only). The script keys of
// the build are not part of the script interface.
#include "boot/settings/game_build_setting.h"

#include <string>

#include "engine/assets/resources.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/boot/boot_bindings.h"
#include "lua/bindings/services/lua_values.h"

namespace qv {

namespace {

using S = GameBuildSetting;

// Lets scripts construct the class through Resources::CreateInstance. The static properties below
// take no instance, so they do not act on the object made here.
S* Construct() { return engine::Resources::CreateInstance<S>(); }
// Wraps the channels in LuaArray, the type that carries them to scripts.
lua_values::LuaArray<std::string> ChannelList() { return {S::channelList()}; }
// The string setters go through wrappers that all take a const reference and return nothing, so
// these properties share one setter signature. The switches such as development bind their setters
// directly.
void SetDefineSymbols(const std::string& symbols) { S::set_defineSymbols(symbols); }
void SetReleasePw(const std::string& value) { S::set_RELEASEPW(value); }
void SetMode(const std::string& v) { S::set_mode(v); }
void SetAppVersion(const std::string& v) { S::set_appVersion(v); }
void SetChannel(const std::string& v) { S::set_channel(v); }
void SetAssetOutputPath(const std::string& v) { S::set_assetOutputPath(v); }

}  // namespace

void Lua_GameBuildSetting::reg(lua_State* L) {
  // In each property the getter comes first and the setter second. channelList names only a
  // getter, so scripts cannot assign it; defineSymbols has nullptr in the getter's place, so
  // scripts can set it but not read it back. LZ4, LZMA and hasSymbol are bound as functions, so
  // scripts must call them and not read them like the properties.
  engine::LuaClass<S>(L, "GameBuildSetting")
      .Constructor<&Construct>()
      .StaticProperty<&S::INSTANCE>("INSTANCE")
      .StaticProperty<&S::mode, &SetMode>("mode")
      .StaticProperty<&S::development, &S::set_development>("development")
      .StaticProperty<&S::connectProfiler, &S::set_connectProfiler>("connectProfiler")
      .StaticProperty<&S::appVersion, &SetAppVersion>("appVersion")
      .StaticProperty<&S::channel, &SetChannel>("channel")
      .StaticProperty<&S::assetOutputPath, &SetAssetOutputPath>("assetOutputPath")
      .StaticProperty<&S::isAuditVersion, &S::set_isAuditVersion>("isAuditVersion")
      .StaticProperty<&S::isResAsyncEnable, &S::set_isResAsyncEnable>("isResAsyncEnable")
      .StaticProperty<&S::isResUnCompressEnable, &S::set_isResUnCompressEnable>("isResUnCompressEnable")
      .StaticProperty<&ChannelList>("channelList")
      .StaticProperty<&S::releasePassword>("releasePassword")
      .StaticProperty<nullptr, &SetDefineSymbols>("defineSymbols")
      .StaticProperty<&S::RELEASEPW, &SetReleasePw>("RELEASEPW")
      .StaticProperty<&S::auditExt>("auditExt")
      .StaticProperty<&S::assetVersionFilePath>("assetVersionFilePath")
      .Static<&S::LZ4>("LZ4")
      .Static<&S::LZMA>("LZMA")
      .Static<&S::hasSymbol>("hasSymbol")
      .Base<engine::DataAsset>();
}

}  // namespace qv

// GameSDK: the platform SDK object. Failures on the platform side come back as the operations'
// fallbacks, never as script errors.
#include "engine/luart/lua_class.h"
#include "lua/bindings/platform/platform_bindings.h"
#include "platform/game_sdk.h"

namespace qv {

namespace {

GameSDK* Instance() { return GameSDK::INSTANCE(); }
void LogSDKException(const std::string& sdkName) { GameSDK::Firebase_LogSDKException(sdkName); }

}  // namespace

void Lua_GameSDK::reg(lua_State* L) {
  engine::LuaClass<GameSDK>(L, "GameSDK")
      .Base<engine::Behaviour>()
      .StaticProperty<&Instance>("INSTANCE")
      .Method<&GameSDK::GetDeviceID>("GetDeviceID")
      .Static<&GameSDK::AppsFlyer_Init>("AppsFlyer_Init")
      .Static<&GameSDK::Firebase_LogLaunch>("Firebase_LogLaunch")
      .Static<&LogSDKException>("Firebase_LogSDKException");
}

}  // namespace qv

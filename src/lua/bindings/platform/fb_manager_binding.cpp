// FBManager: the social facade, inert in this build.
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/platform/platform_bindings.h"
#include "platform/fb_manager.h"

namespace qv {

void Lua_FBManager::reg(lua_State* L) {
  engine::LuaClass<FBManager>(L, "FBManager")
      .Base<engine::Behaviour>()
      .StaticProperty<&FBManager::INSTANCE>("INSTANCE")
      .Method<&FBManager::CallInit>("CallInit")
      .Method<&FBManager::Init>("Init")
      .Method<&FBManager::CallFBLogin>("CallFBLogin")
      .Method<&FBManager::CallFBLoginForPublish>("CallFBLoginForPublish")
      .Method<&FBManager::CallFBLogout>("CallFBLogout")
      .Method<&FBManager::ShareLink>("ShareLink")
      .Method<&FBManager::AppInvite>("AppInvite")
      .Property<&FBManager::UserId>("UserId")
      .Property<&FBManager::UserName>("UserName")
      .Property<&FBManager::Email>("Email")
      .Property<nullptr, &LuaCallbackSetter<&FBManager::onInitComplete>>("onInitComplete")
      .Property<nullptr, &LuaCallbackSetter<&FBManager::onHideGame>>("onHideGame")
      .Property<nullptr, &LuaCallbackSetter<&FBManager::onLogin>>("onLogin");
}

}  // namespace qv

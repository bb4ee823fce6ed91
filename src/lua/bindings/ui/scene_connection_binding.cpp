// SceneConnection: objects and UI scenes linked to an engine scene name, switched by scene
// jumps; INSTANCE is the shared one, the constructor makes another.
#include <memory>

#include "engine/core/gameobject.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/framework/scene_connection.h"
#include "ui/framework/ui_scene.h"

namespace qv {

namespace {

using ConnectionPtr = std::shared_ptr<SceneConnection>;

ConnectionPtr NewConnection() { return std::make_shared<SceneConnection>(); }
ConnectionPtr Shared() { return SceneConnection::INSTANCE(); }

}  // namespace

void Lua_SceneConnection::reg(lua_State* L) {
  engine::LuaClass<ConnectionPtr>(L, "SceneConnection")
      .Constructor<&NewConnection>()
      .Method<&SceneConnection::RegisterConnection>("RegisterConnection")
      .Method<&SceneConnection::UnRegisterConnection>("UnRegisterConnection")
      .Method<&SceneConnection::SetSceneConnectionsActive>("SetSceneConnectionsActive")
      .Method<&SceneConnection::Clear>("Clear")
      .StaticProperty<&Shared>("INSTANCE")
      .Property<nullptr, &LuaCallbackSetter<&SceneConnection::onSceneConnectActive>>("onSceneConnectActive");
}

}  // namespace qv

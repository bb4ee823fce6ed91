// SceneConfig: a scene's callbacks around scene jumps, set by scripts (write-only), and their
// Invoke functions.
#include <memory>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/framework/scene_config.h"

namespace qv {

namespace {

using ConfigPtr = std::shared_ptr<SceneConfig>;

// The object is made as a shared_ptr because that is the type bound below: a script's value and
// C++ holders of the same pointer share one configuration, which lives until the last of them lets
// go.
ConfigPtr NewConfig() { return std::make_shared<SceneConfig>(); }

}  // namespace

// The nullptr in the getter's place is what makes each callback property write-only.
void Lua_SceneConfig::reg(lua_State* L) {
  using C = SceneConfig;
  // The class is bound by its pointer type, yet the methods are named on SceneConfig itself;
  // Constructor must therefore return a ConfigPtr, not a plain object.
  engine::LuaClass<ConfigPtr>(L, "SceneConfig")
      .Constructor<&NewConfig>()
      .Method<&C::InvokePreJump>("InvokePreJump")
      .Method<&C::InvokeJumped>("InvokeJumped")
      .Method<&C::InvokeLeave>("InvokeLeave")
      .Method<&C::InvokePreLeave>("InvokePreLeave")
      .Method<&C::InvokePreFreeRes>("InvokePreFreeRes")
      .Method<&C::InvokeProgressUpdate>("InvokeProgressUpdate")
      .Property<nullptr, &LuaCallbackSetter<&C::onPreSceneJump>>("onPreSceneJump")
      .Property<nullptr, &LuaCallbackSetter<&C::onSceneJumped>>("onSceneJumped")
      .Property<nullptr, &LuaCallbackSetter<&C::onSceneLeave>>("onSceneLeave")
      .Property<nullptr, &LuaCallbackSetter<&C::onPreSceneLeave>>("onPreSceneLeave")
      .Property<nullptr, &LuaCallbackSetter<&C::onPreFreeRes>>("onPreFreeRes")
      .Property<nullptr, &LuaCallbackSetter<&C::onProgressUpdate>>("onProgressUpdate");
}

}  // namespace qv

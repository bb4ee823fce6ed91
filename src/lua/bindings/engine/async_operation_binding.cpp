#include "lua/bindings/engine/lua_async_operation.h"

#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

namespace {

using Shared = std::shared_ptr<engine::AsyncOperation>;

}  // namespace

// The host type is the shared handle, which has no base of its own.
void Lua_AsyncOperation::reg(lua_State* L) {
  engine::LuaClass<Shared>(L, "AsyncOperation")
      .Property<&engine::AsyncOperation::isDone>("isDone")
      .Property<&engine::AsyncOperation::progress>("progress");
}

}  // namespace qv

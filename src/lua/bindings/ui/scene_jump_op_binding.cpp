// SceneJumpOp: the wait object of a scene jump's phases (hold, release, cancel), with the two
// scene names and the progress.
#include <memory>
#include <string>

#include "engine/luart/lua_class.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/framework/scene_jump_op.h"

namespace qv {

namespace {

using OpPtr = std::shared_ptr<SceneJumpOp>;

OpPtr NewOp(const std::string& from, const std::string& to) { return std::make_shared<SceneJumpOp>(from, to); }

}  // namespace

void Lua_SceneJumpOp::reg(lua_State* L) {
  engine::LuaClass<OpPtr>(L, "SceneJumpOp")
      .Constructor<&NewOp>()
      .Method<&SceneJumpOp::Wait>("Wait")
      .Method<&SceneJumpOp::Pulse>("Pulse")
      .Method<&SceneJumpOp::Cancel>("Cancel")
      .Property<&SceneJumpOp::keepWaiting>("keepWaiting")
      .Property<&SceneJumpOp::IsCanceled>("IsCanceled")
      .Property<&SceneJumpOp::from>("from")
      .Property<&SceneJumpOp::to>("to")
      .Field<&SceneJumpOp::progress>("progress");
}

}  // namespace qv

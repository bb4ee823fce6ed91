// FrameLoop, FrameLoopSystem and the marker types of the loop's phases and steps: the structure
// of the engine's frame, read-only. Each marker is a class table without members under its
// marker name, so that a system's `type` names a table scripts can reach.
#include "engine/core/frame_loop.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"
#include "lua/bindings/services/lua_values.h"

namespace qv {

namespace {

using engine::FrameLoop;
using engine::FrameLoopSystem;

std::string Type(FrameLoopSystem& self) { return self.type; }
lua_values::LuaArray<FrameLoopSystem> SubSystems(FrameLoopSystem& self) { return {self.subSystemList}; }

template <size_t I>
struct Marker {};

template <size_t I>
void RegisterMarker(lua_State* L) {
  engine::LuaClass<Marker<I>>(L, FrameLoop::MarkerNames()[I]);
}

template <size_t... I>
std::vector<engine::LuaRegistrar> MarkerRegistrars(std::index_sequence<I...>) {
  return {&RegisterMarker<I>...};
}

}  // namespace

void Lua_FrameLoopSystem::reg(lua_State* L) {
  engine::LuaClass<FrameLoopSystem>(L, "FrameLoopSystem")
      .Property<&Type>("type")
      .Property<&SubSystems>("subSystemList");
}

void Lua_FrameLoop::reg(lua_State* L) {
  engine::LuaClass<FrameLoop>(L, "FrameLoop")
      .Static<&FrameLoop::GetDefaultFrameLoop>("GetDefaultFrameLoop")
      .Static<&FrameLoop::GetCurrentFrameLoop>("GetCurrentFrameLoop");
}

const std::vector<engine::LuaRegistrar>& FrameLoopMarkerRegistrars() {
  static const std::vector<engine::LuaRegistrar> registrars =
      MarkerRegistrars(std::make_index_sequence<FrameLoop::kMarkerCount>{});
  return registrars;
}

}  // namespace qv

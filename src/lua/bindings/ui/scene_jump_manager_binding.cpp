// SceneJumpManager: scene configurations, the scene stack, jumps and backs. Kept scenes are
// passed as an array of names (or nil); a missing configuration or stack entry reads as nil.
#include <memory>
#include <optional>
#include <string>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/framework/scene_jump_manager.h"

namespace qv {

namespace {

using M = SceneJumpManager;
using Names = std::optional<lua_values::LuaArray<std::string>>;

// Turns the script's optional array into the list the manager takes. With nil there is no value,
// so the result is an empty list; otherwise the items are copied out and the argument stays as it
// was.
M::SceneNames Kept(const Names& names) { return names ? names->items : M::SceneNames(); }

// GetConfig's result goes through NilIfEmpty, so a script can test for a missing configuration
// with a plain nil check.
std::optional<std::shared_ptr<SceneConfig>> Config(const std::string& name) {
  return lua_values::NilIfEmpty(M::GetConfig(name));
}
// A function pointer carries no default arguments, so each argument count scripts may use for
// JumpTo has its own function; here the kept scenes are left to the manager.
void Jump(const std::string& toScene) { M::JumpTo(toScene); }
// For example, JumpTo(nil, "x") arrives with no Names and goes on as an empty list and "x". The
// list comes before the scene name in this and the longer forms.
void JumpKeeping(const Names& keeping, const std::string& toScene) { M::JumpTo(Kept(keeping), toScene); }
void JumpKeepingAll(const Names& keeping, const std::string& toScene, bool keepExist) {
  M::JumpTo(Kept(keeping), toScene, keepExist);
}
// The longest form; the callback is moved on because this function has no further use for it.
void JumpReporting(const Names& keeping, const std::string& toScene, bool keepExist, M::JumpDone onJumpDone) {
  M::JumpTo(Kept(keeping), toScene, keepExist, std::move(onJumpDone));
}
// Back follows the same pattern, with one function for no argument and one for the list.
void BackOnly() { M::Back(); }
void BackKeeping(const Names& keeping) { M::Back(Kept(keeping)); }

}  // namespace

void Lua_SceneJumpManager::reg(lua_State* L) {
  // The four JumpTo forms take one to four arguments, so the count alone tells them apart; a new
  // form with one of these counts would have to differ in its argument types.
  engine::LuaClass<M>(L, "SceneJumpManager")
      .Base<engine::Behaviour>()
      .Static<&M::RegisterConfig>("RegisterConfig")
      .Static<&M::UnRegisterConfig>("UnRegisterConfig")
      .Static<&Config>("GetConfig")
      .Static<&M::ResetStack>("ResetStack")
      .Static<&M::Reset>("Reset")
      .Static<&M::GetPreScene>("GetPreScene")
      .Static<&Jump, &JumpKeeping, &JumpKeepingAll, &JumpReporting>("JumpTo")
      .Static<&BackOnly, &BackKeeping>("Back")
      .StaticProperty<&M::INSTANCE>("INSTANCE")
      .StaticProperty<&M::current>("current")
      .StaticProperty<&M::IsSceneLoading, &M::set_IsSceneLoading>("IsSceneLoading");
}

}  // namespace qv

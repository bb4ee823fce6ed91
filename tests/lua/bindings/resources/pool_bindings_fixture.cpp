/*
 * Builds the engine and Lua host in which the pool and template loader bindings are tested. The
 * constructor registers the native types once per program, queues the bindings, loads the packaged
 * ui bundle and pumps frames until the host is ready, and only then marks the game as running. The
 * script helpers pass straight through to the shared host functions.
 */
#include "pool_bindings_fixture.h"

#include "engine/luart/lua_api.h"
#include "lua/bindings/engine/engine_bindings.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "lua/host_lua.h"
#include "resources/pools/register_types.h"
#include "resources/prefab/prefab_loader.h"
#include "resources/prefab/register_types.h"
#include "services/game_state/game_state.h"

namespace poolbindings {

namespace {

void RegisterBindings(lua_State* L) {
  // The engine types the tests reach, bases first.
  qv::Lua_Object::reg(L);
  qv::Lua_Component::reg(L);
  qv::Lua_Behaviour::reg(L);
  qv::Lua_Transform::reg(L);
  qv::Lua_GameObject::reg(L);
  qv::Lua_Template::reg(L);
  qv::Lua_QVPoolItem::reg(L);
  qv::Lua_GameObjectPool::reg(L);
  qv::Lua_GameObjectPoolActiver::reg(L);
  qv::Lua_GameObjectPoolContainer::reg(L);
  qv::Lua_PoolGameObject::reg(L);
  qv::Lua_PrefabLoader::reg(L);
}

}  // namespace

PoolBindingsTest::PoolBindingsTest() {
  // The types live for the program, the binding lists for the engine.
  static const bool registered = [] {
    qv::RegisterPoolTypes();
    qv::RegisterPrefabTypes();
    return true;
  }();
  (void)registered;
  qv::LuaManager::AddBindings(&RegisterBindings);
  Package(ui_);
  EXPECT_TRUE(LoadFromPackage(ui_).ok);
  const engine::Routine setup = qv::LuaManager::Setup();
  // Bounded at 600 frames, so a setup that never completes fails the check below instead of
  // hanging.
  for (int i = 0; i < 600 && !setup.done(); ++i) Frames(1);
  EXPECT_TRUE(qv::LuaManager::isInited());
  // PreRequest fails while this flag is false, so it is set for each test, also undoing a test
  // that cleared it.
  qv::GameState::Current().GameRunning = true;
}

PoolBindingsTest::~PoolBindingsTest() {
  if (engine_) qv::LuaManager::Destroy();
}

bool PoolBindingsTest::Run(const std::string& code) { return qvtest::RunHostLua(code); }

std::string PoolBindingsTest::ErrorOf(const std::string& code) { return qvtest::HostErrorOf(code); }

std::optional<std::string> PoolBindingsTest::Global(const std::string& name) { return qvtest::HostGlobalText(name); }

}  // namespace poolbindings

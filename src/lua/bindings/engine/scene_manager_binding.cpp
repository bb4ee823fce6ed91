// LoadSceneMode, Scene and SceneManager: the scenes of the current engine. Loads happen at the
// end of the frame; a scene that is not in the build's scene list is logged and loads nothing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/luart/lua_class.h"
#include "engine/luart/script_error.h"
#include "lua/bindings/engine/engine_bindings.h"
#include "lua/bindings/engine/lua_async_operation.h"
#include "lua/bindings/engine/lua_object_list.h"

namespace qv {

namespace {

using engine::LoadSceneMode;
using engine::Scene;

engine::Engine& Current() { return engine::Engine::Current(); }

// Modes arrive as integers: anything but the two constants is refused rather than guessed at.
LoadSceneMode Checked(LoadSceneMode mode) {
  if (mode != LoadSceneMode::Single && mode != LoadSceneMode::Additive) {
    throw engine::LuaScriptError("LoadSceneMode " + std::to_string(static_cast<int>(mode)) + " is not a load mode");
  }
  return mode;
}

void LoadByName(std::string_view name) { Current().LoadScene(name); }
void LoadByNameAs(std::string_view name, LoadSceneMode mode) { Current().LoadScene(name, Checked(mode)); }
void LoadByIndex(int buildIndex) { Current().LoadScene(buildIndex); }
void LoadByIndexAs(int buildIndex, LoadSceneMode mode) { Current().LoadScene(buildIndex, Checked(mode)); }

LuaAsyncOperation LoadAsyncByName(std::string_view name) { return ToLua(Current().LoadSceneAsync(name)); }
LuaAsyncOperation LoadAsyncByNameAs(std::string_view name, LoadSceneMode mode) {
  return ToLua(Current().LoadSceneAsync(name, Checked(mode)));
}
LuaAsyncOperation LoadAsyncByIndex(int buildIndex) { return ToLua(Current().LoadSceneAsync(buildIndex)); }
LuaAsyncOperation LoadAsyncByIndexAs(int buildIndex, LoadSceneMode mode) {
  return ToLua(Current().LoadSceneAsync(buildIndex, Checked(mode)));
}

LuaAsyncOperation UnloadAsync(Scene scene) { return ToLua(Current().UnloadSceneAsync(scene)); }
LuaAsyncOperation UnloadAsyncByName(std::string_view name) { return ToLua(Current().UnloadSceneAsync(name)); }

int SceneCount() { return Current().sceneCount(); }
Scene GetActiveScene() { return Current().GetActiveScene(); }
bool SetActiveScene(Scene scene) { return Current().SetActiveScene(scene); }
Scene GetSceneByName(std::string_view name) { return Current().GetSceneByName(name); }
Scene GetSceneAt(int index) {
  const std::vector<Scene> scenes = Current().loadedScenes();
  if (index < 0 || index >= static_cast<int>(scenes.size())) {
    throw engine::LuaScriptError("GetSceneAt: index " + std::to_string(index) + " is out of range");
  }
  return scenes[static_cast<size_t>(index)];
}

int Handle(Scene& self) { return self.handle; }
LuaObjectList<engine::GameObject> RootGameObjects(Scene& self) { return {self.GetRootGameObjects()}; }

}  // namespace

void Lua_LoadSceneMode::reg(lua_State* L) {
  engine::LuaClass<LoadSceneMode>(L, "LoadSceneMode")
      .Constant("Single", static_cast<lua_Integer>(LoadSceneMode::Single))
      .Constant("Additive", static_cast<lua_Integer>(LoadSceneMode::Additive));
}

void Lua_Scene::reg(lua_State* L) {
  engine::LuaClass<Scene>(L, "Scene")
      .Constructor<&engine::LuaConstruct<Scene>>()
      .Method<&Scene::IsValid>("IsValid")
      .Method<&RootGameObjects>("GetRootGameObjects")
      .Property<&Handle>("handle")
      .Property<&Scene::name>("name")
      .Property<&Scene::buildIndex>("buildIndex")
      .Property<&Scene::isLoaded>("isLoaded")
      .Property<&Scene::rootCount>("rootCount");
}

// SceneManager has no engine class of its own: the engine keeps its scenes.
void Lua_SceneManager::reg(lua_State* L) {
  engine::LuaClass<Lua_SceneManager>(L, "SceneManager")
      .Static<&LoadByName, &LoadByNameAs, &LoadByIndex, &LoadByIndexAs>("LoadScene")
      .Static<&LoadAsyncByName, &LoadAsyncByNameAs, &LoadAsyncByIndex, &LoadAsyncByIndexAs>("LoadSceneAsync")
      .Static<&UnloadAsync, &UnloadAsyncByName>("UnloadSceneAsync")
      .Static<&GetActiveScene>("GetActiveScene")
      .Static<&SetActiveScene>("SetActiveScene")
      .Static<&GetSceneByName>("GetSceneByName")
      .Static<&GetSceneAt>("GetSceneAt")
      .StaticProperty<&SceneCount>("sceneCount");
}

namespace {

// The build's scene list, by index: the path it was built from, "" for an index outside it.
std::string ScenePathByBuildIndex(int buildIndex) {
  const std::vector<engine::BuildScene>& scenes = engine::Engine::Current().buildScenes();
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= scenes.size()) return {};
  return scenes[static_cast<size_t>(buildIndex)].path;
}
// The index of the scene built from `path` (or named `path`), -1 when the list has none.
int BuildIndexByScenePath(std::string_view path) {
  const std::vector<engine::BuildScene>& scenes = engine::Engine::Current().buildScenes();
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].path == path || scenes[i].name == path) return static_cast<int>(i);
  return -1;
}

}  // namespace

void Lua_SceneUtility::reg(lua_State* L) {
  engine::LuaClass<Lua_SceneUtility>(L, "SceneUtility")
      .Static<&ScenePathByBuildIndex>("GetScenePathByBuildIndex")
      .Static<&BuildIndexByScenePath>("GetBuildIndexByScenePath");
}

}  // namespace qv

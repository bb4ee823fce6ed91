/*
 * Generates the script reference by running the binding lists' registrations in a fresh Lua
 * environment that records them in an API description. The classes are appended to one sequence,
 * so the growth during a list marks which classes belong to it. Those ranges and the description
 * then go to the writer, and a failed start or registration returns early with the error set and
 * no files.
 */
#include "tools/apidocs/api_reference.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/luart/lua_api_description.h"
#include "lua/bindings/bind_lists.h"
#include "tools/apidocs/api_reference_writer.h"

namespace qvapidocs {

namespace {

// Runs the registrar whose address is the light userdata at 1 (in protected mode: a
// registration may raise).
int RunRegistrar(lua_State* L) {
  const auto* registrar = static_cast<const engine::LuaRegistrar*>(lua_touserdata(L, 1));
  // The pointer is read before this clears the stack, so the registrar starts with an empty one.
  lua_settop(L, 0);
  (*registrar)(L);
  return 0;
}

}  // namespace

Reference GenerateReference(const std::vector<BindingList>& lists) {
  Reference out;
  // Declared before the environment, which holds a pointer to it, so that it is destroyed after
  // it.
  engine::LuaApiDescription api;
  engine::LuaEnvironment env;
  engine::LuaEnvironmentOptions options;
  options.apiDescription = &api;
  env.Init(nullptr, nullptr, std::move(options));
  // Starting takes engine frames; the limit of ten keeps a failed start from looping forever.
  for (int frame = 0; frame < 10 && !env.inited(); ++frame) engine::Engine::Current().Step();
  if (!env.inited()) {
    out.error = "the Lua environment did not start";
    return out;
  }
  lua_State* L = env.L();
  std::vector<ListClasses> spans;
  for (const BindingList& list : lists) {
    const size_t first = api.classes().size();
    for (const engine::LuaRegistrar& registrar : list.registrars) {
      lua_pushcfunction(L, &RunRegistrar);
      lua_pushlightuserdata(L, const_cast<engine::LuaRegistrar*>(&registrar));
      if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
        out.error = list.name + ": a registration failed: " + std::string(lua_tostring(L, -1));
        lua_pop(L, 1);
        return out;
      }
    }
    const size_t count = api.classes().size() - first;
    // The span keeps a pointer into the caller's lists, which stay alive until the reference is
    // written.
    spans.push_back({&list, first, count});
    std::vector<std::string>& made = out.classNames.emplace_back(list.name, std::vector<std::string>{}).second;
    for (size_t i = first; i < first + count; ++i) made.push_back(api.classes()[i].name);
  }
  engine::LuaDocContext names(L);
  out.files = WriteReference(api, spans, names);
  return out;
}

std::vector<BindingList> ProgramLists() {
  return {{"BindEngine", "engine", qv::BindEngine::GetBindList()},
          {"BindEngineUI", "engine_ui", qv::BindEngineUI::GetBindList()},
          {"BindCustom", "custom", qv::BindCustom::GetBindList()}};
}

}  // namespace qvapidocs

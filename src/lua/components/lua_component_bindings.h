// The script interface of the script components: "LuaBehaviour" (__BindLuaTable, luaObject),
// "LuaCoroutine" (ExecuteWhen) and "WaitForLateUpdate" (constructor). A binding list for
// LuaManager::AddBindings. Main thread only.
#pragma once

struct lua_State;

namespace qv {

void RegisterLuaComponentBindings(lua_State* L);

}  // namespace qv

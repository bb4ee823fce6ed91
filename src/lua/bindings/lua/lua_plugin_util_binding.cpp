// LuaPluginUtil: path helpers over the plugin path cache.
#include <string>
#include <tuple>

#include "engine/luart/lua_class.h"
#include "engine/luart/script_error.h"
#include "lua/bindings/lua/lua_host_bindings.h"
#include "lua/lua_plugin_util.h"

namespace qv {

namespace {

bool ExistFile2(const std::string& pluginName, std::string fileName) {
  return LuaPluginUtil::ExistFile(pluginName, std::move(fileName));
}
bool ExistFile1(const std::string& url) { return LuaPluginUtil::ExistFile(url); }

// Scripts get the two out texts. A "plug://" address without a further "/" is the caller's error.
std::tuple<std::string, std::string> ExtractUrl(const std::string& url) {
  std::string plug;
  std::string path;
  if (!LuaPluginUtil::ExtractUrl(url, plug, path)) {
    throw engine::LuaScriptError("ExtractUrl: \"" + url + "\" names no file of a plugin");
  }
  return {plug, path};
}

}  // namespace

void Lua_LuaPluginUtil::reg(lua_State* L) {
  engine::LuaClass<LuaPluginUtil>(L, "LuaPluginUtil")
      .Constructor<&engine::LuaConstruct<LuaPluginUtil>>()
      .StaticField<&LuaPluginUtil::debug>("debug")
      .Static<&ExistFile1, &ExistFile2>("ExistFile")
      .Static<&ExtractUrl>("ExtractUrl");
}

}  // namespace qv

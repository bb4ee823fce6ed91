/*
 * Answers script questions about plugin files without opening them. An address is split into
 * plugin and path, the path is brought into the slash form without extension, and LuaManager then
 * looks it up through its plugin path cache. Answers therefore depend on the script bundles having
 * been loaded.
 */
#include "lua/lua_plugin_util.h"

#include <algorithm>
#include <string_view>

#include "lua/lua_manager.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {

constexpr std::string_view kPlugScheme = "plug://";

void DropSuffix(std::string& text, std::string_view suffix) {
  if (text.ends_with(suffix)) text.resize(text.size() - suffix.size());
}

}  // namespace

bool LuaPluginUtil::ExistFile(const std::string& pluginName, std::string fileName) {
  // Extensions must go before the dots are replaced: "ui.main.lua" becomes "ui.main" and then
  // "ui/main", where the other order would give "ui/main/lua".
  if (fileName.ends_with(".lua") || fileName.ends_with(".txt")) fileName.resize(fileName.size() - 4);
  DropSuffix(fileName, ".bytes");
  std::replace(fileName.begin(), fileName.end(), '.', '/');
  return LuaManager::ExistFile(pluginName, fileName);
}

bool LuaPluginUtil::ExistFile(const std::string& url) {
  std::string plug;
  std::string path;
  // ExtractUrl also succeeds for addresses of other kinds, leaving the plugin empty, so the second
  // test is what turns those away.
  if (!ExtractUrl(url, plug, path) || plug.empty()) return false;
  return ExistFile(plug, path);
}

bool LuaPluginUtil::ExtractUrl(const std::string& url, std::string& plug, std::string& path) {
  if (!url.starts_with(kPlugScheme)) {
    plug.clear();
    path = url;
    return true;
  }
  const std::string_view rest = std::string_view(url).substr(kPlugScheme.size());
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) {
    QVDebug::LogError("plugin address without a path: " + url, "LuaPluginUtil");
    plug.clear();
    path.clear();
    return false;
  }
  plug = std::string(rest.substr(0, slash));
  path = std::string(rest.substr(slash + 1));
  return true;
}

}  // namespace qv

/*
 * Loads JSON and Lua sources and throws at the first fault found. ReadJson yields the scene
 * document that CheckScene and CheckBootPlugins take; both reach the components through
 * ForEachComponent, which walks the object tree by way of ForEachObject. The walkers pass over
 * objects or component lists of an unexpected shape without an error. The type registry must be
 * filled before CheckScene runs, or the component types will be reported as unregistered.
 */
#include "tools/package/content_checks.h"

#include <fstream>
#include <functional>
#include <lua.hpp>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/object_document.h"
#include "engine/core/reflection.h"
#include "tools/content/asset_sources.h"

namespace qvpackage {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kBootComponent = "GameBoot";
constexpr const char* kBootPluginField = "bootLuaPlugin";
// Used when the component has no "fields" object or that object lacks the boot field.
constexpr const char* kDefaultBootPlugin = "gamemain";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Calls `visit` for every object of the scene, children included.
void ForEachObject(const json& objects, const std::function<void(const json&)>& visit) {
  if (!objects.is_array()) return;
  for (const json& object : objects) {
    visit(object);
    // Parents are visited before their children. On an entry that is not an object, find gives
    // end() and the recursion stops.
    if (const auto children = object.find("children"); children != object.end()) ForEachObject(*children, visit);
  }
}

void ForEachComponent(const json& scene, const std::function<void(const json&)>& visit) {
  const auto objects = scene.find("objects");
  if (objects == scene.end()) return;
  ForEachObject(*objects, [&](const json& object) {
    const auto components = object.find("components");
    if (components == object.end() || !components->is_array()) return;
    for (const json& component : *components) visit(component);
  });
}

}  // namespace

json ReadJson(const fs::path& path) {
  const std::string text = ReadText(path);
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    throw std::runtime_error(path.string() + ": " + qvcontent::JsonErrorText(e));
  }
}

void CheckLuaFile(const fs::path& file, const std::string& name) {
  const std::string text = ReadText(file);
  // The chunk is loaded but not run, so a bare state without libraries is enough. The pointer
  // closes it when a throw leaves the function too.
  std::unique_ptr<lua_State, decltype(&lua_close)> L(luaL_newstate(), &lua_close);
  if (!L) throw std::runtime_error("cannot make a Lua state to check " + name);
  // The "@" marks the name as a file name, so Lua's message starts like "main.lua:3:" instead of
  // quoting source text.
  const std::string chunk = "@" + name;
  // Mode "t" refuses precompiled chunks, which would otherwise load without being compiled from
  // text.
  if (luaL_loadbufferx(L.get(), text.data(), text.size(), chunk.c_str(), "t") != LUA_OK) {
    // This text belongs to the Lua state; the exception copies it before the state closes.
    const char* error = lua_tostring(L.get(), -1);
    throw std::runtime_error(std::string("Lua error: ") + (error != nullptr ? error : name + " does not compile"));
  }
}

void CheckLuaFolder(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".lua") files.push_back(entry.path());
  // Directory order is unspecified, so sorting makes the first reported error the same on each
  // run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) CheckLuaFile(file, file.string());
}

void CheckScene(const fs::path& file, const json& scene) {
  if (std::string problem = engine::CheckSceneDocument(scene); !problem.empty())
    throw std::runtime_error(file.string() + ": " + problem);
  ForEachComponent(scene, [&](const json& component) {
    const std::string type = component.value("type", "");
    if (engine::TypeRegistry::Find(type) == nullptr)
      throw std::runtime_error(file.string() + ": component type \"" + type + "\" is not registered");
  });
}

void CheckBootPlugins(const fs::path& file, const json& scene, const fs::path& plugins) {
  ForEachComponent(scene, [&](const json& component) {
    if (component.value("type", "") != kBootComponent) return;
    std::string plugin = kDefaultBootPlugin;
    if (const auto fields = component.find("fields"); fields != component.end() && fields->is_object()) {
      const auto named = fields->find(kBootPluginField);
      if (named != fields->end() && !named->is_string())
        throw std::runtime_error(file.string() + ": GameBoot's " + kBootPluginField + " is not a text");
      if (named != fields->end()) plugin = named->get<std::string>();
    }
    // A component naming "lobby" needs lobby/main.lua under `plugins`; one naming nothing needs
    // gamemain/main.lua.
    if (!fs::is_regular_file(plugins / plugin / "main.lua"))
      throw std::runtime_error(file.string() + ": the boot plugin \"" + plugin + "\" has no main script " +
                               (plugins / plugin / "main.lua").string());
  });
}

}  // namespace qvpackage

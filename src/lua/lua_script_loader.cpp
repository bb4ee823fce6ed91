// The host's script loader: every file the environment runs or a script requires is read here,
// and the plugin path cache that maps a plugin to its directory inside the script bundles.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "boot/settings/game_build_setting.h"
#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "lua/lua_manager.h"
#include "lua/signed_script.h"
#include "resources/game_res_loader.h"
#include "resources/res_paths.h"

namespace qv {

namespace {

constexpr std::string_view kFilePrefix = "file://";
constexpr std::string_view kPluginPrefix = "plug://";
constexpr std::string_view kSignedScriptExtension = ".lua.bytes";
constexpr std::string_view kMainScript = "main";

// Every dot is replaced, including those in directory names, so an extension has to be removed
// before the call or added after it.
std::string DotsToSlashes(std::string_view name) {
  std::string out(name);
  std::replace(out.begin(), out.end(), '.', '/');
  return out;
}

std::string ToLower(std::string text) {
  // The character is taken as unsigned because std::tolower is undefined for negative values,
  // which bytes above 127 would be where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A script file of the device, bounded like the built-in resources; none (logged) when it is
// missing, unreadable or too large.
std::optional<std::string> ReadScriptFile(const std::string& path) {
  std::error_code error;
  // The size is checked before anything is read, so an oversized file never reaches memory; a file
  // of exactly the limit passes.
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    engine::Debug::LogError("script file \"" + path + "\" cannot be read: " + error.message());
    return std::nullopt;
  }
  if (size > engine::Resources::kMaxResourceBytes) {
    engine::Debug::LogError("script file \"" + path + "\" is too large: " + std::to_string(size) + " bytes");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The iterators read the stream's buffer directly and leave its state alone, so this catches a
  // file that did not open: the fail bit is set then, without the end-of-file bit.
  if (!in.good() && !in.eof()) {
    engine::Debug::LogError("script file \"" + path + "\" cannot be read");
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

// The prefix decides the source, and a name without a known one falls through to the built-in
// resources. A refused or missing file gives none and does not fall back to another source.
std::optional<std::string> LuaManager::LoadFile(std::string_view fileName) {
  // At most one extension is dropped, and before any dots are turned into slashes, so that
  // "ui.main.lua" ends as "ui/main".
  if (fileName.ends_with(".lua") || fileName.ends_with(".txt")) fileName.remove_suffix(4);
  if (fileName.starts_with(kFilePrefix)) {
    const std::string path = DotsToSlashes(fileName.substr(kFilePrefix.size())) + ".lua";
    // A file of the device carries no signature: only a development build runs such scripts.
    if (!GameBuildSetting::packagedDevelopment()) {
      engine::Debug::LogError("unsigned script \"" + path +
                              "\" refused: only a development build loads scripts from files");
      return std::nullopt;
    }
    engine::Debug::LogWarning("development build: unsigned script loaded from file \"" + path + "\"");
    return ReadScriptFile(path);
  }
  if (fileName.starts_with(kPluginPrefix)) {
    const std::string_view rest = fileName.substr(kPluginPrefix.size());
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) {
      engine::Debug::LogError("error");
      return std::nullopt;
    }
    return LoadFileFromPlugin(std::string(rest.substr(0, slash)), DotsToSlashes(rest.substr(slash + 1)));
  }
  return engine::Resources::LoadText(DotsToSlashes(fileName));
}

// Bytes leave this method only after OpenSignedScript has accepted them; no path returns the raw
// asset. `fileName` must already have slashes and no extension, as LoadFile passes it.
std::optional<std::string> LuaManager::LoadFileFromPlugin(std::string pluginName, std::string_view fileName) {
  // The cache lookup is case-sensitive, so the name is lowered first; SearchPluginPath itself does
  // not do this for its callers.
  pluginName = ToLower(std::move(pluginName));
  const std::optional<std::string> directory = SearchPluginPath(pluginName);
  if (!directory) {
    engine::Debug::LogError("Can not find a plugin named " + pluginName);
    return std::nullopt;
  }
  // With the directory "Assets/LuaPlugins/shop" and the file "ui/main" this is
  // "Assets/LuaPlugins/shop/ui/main.lua.bytes".
  const std::string path = *directory + "/" + std::string(fileName) + std::string(kSignedScriptExtension);
  const auto* asset = GameResLoader::INSTANCE()->LoadRes<engine::TextAsset>(path, GameResLoadMode::Release);
  if (asset == nullptr) {
    engine::Debug::LogError("signed script \"" + path + "\" is not in the script bundles");
    return std::nullopt;
  }
  const SignedScriptKeys keys{GameBuildSetting::luaPublicKey(), LUA_KEY()};
  std::optional<std::vector<uint8_t>> script = OpenSignedScript(path, asset->bytes(), keys);
  if (!script) return std::nullopt;
  // Built from the range and not from a C string, so zero bytes in the script are kept.
  return std::string(script->begin(), script->end());
}

std::optional<std::string> LuaManager::SearchPluginPath(const std::string& pluginName) {
  const auto& cache = INSTANCE()->pluginPathCache_;
  auto it = cache.find(pluginName);
  if (it == cache.end()) return std::nullopt;
  // The directory is returned as a copy, so it outlives a rebuild of the cache.
  return it->second;
}

void LuaManager::GeneratePluginPathCache() {
  // Clearing comes before the group is looked up, so when the loader has no names for it the cache
  // ends empty and every plugin lookup fails.
  pluginPathCache_.clear();
  GameResLoader* loader = GameResLoader::INSTANCE();
  const std::optional<std::vector<std::string>> names = loader->GetGroupAllBundleNames(LUA_MANIFEST);
  if (!names) return;
  for (const std::string& bundle : *names) {
    for (const std::string& prefix : pluginSearchPathInEditor) {
      std::string directory = prefix + "/" + bundle;
      const std::string mainScript = directory + "/" + std::string(kMainScript) + std::string(kSignedScriptExtension);
      // A bundle counts as a plugin only if it holds a main script under one of the search
      // folders. For "shop" the test is "Assets/LuaPlugins/shop/main.lua.bytes" and the entry
      // stored is "Assets/LuaPlugins/shop". The first folder that matches wins; a bundle without a
      // match gets no entry.
      if (loader->ContainsRes(mainScript, LUA_MANIFEST, bundle)) {
        pluginPathCache_.emplace(bundle, std::move(directory));
        break;
      }
    }
  }
}

// Only asks whether the resource is listed; the script is neither loaded nor verified, so a file
// that exists here can still be refused by LoadFileFromPlugin.
bool LuaManager::ExistFile(std::string pluginName, const std::string& fileName) {
  pluginName = ToLower(std::move(pluginName));
  const std::optional<std::string> directory = SearchPluginPath(pluginName);
  if (!directory) {
    engine::Debug::LogError("search failed :" + pluginName + ":" + fileName);
    return false;
  }
  // The lowered plugin name serves as the bundle name too, since the cache is keyed by bundle.
  return GameResLoader::INSTANCE()->ContainsRes(*directory + "/" + fileName + std::string(kSignedScriptExtension),
                                                LUA_MANIFEST, pluginName);
}

std::optional<std::string> LuaManager::GetPluginPath(const std::string& pluginName) {
  // A script-given name is joined to a folder: only a single plain segment may be.
  if (!IsSafeBundleName(pluginName) || pluginName.find('/') != std::string::npos) return std::nullopt;
  // This looks at the file system and not at the plugin path cache, and takes the name in the case
  // given. A relative folder is resolved against the working directory of the process.
  for (const std::string& prefix : INSTANCE()->pluginSearchPathInEditor) {
    std::string path = prefix + "/" + pluginName;
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be examined counts
    // as no match and the search goes on.
    if (std::filesystem::is_directory(path, ignored)) return path;
  }
  return std::nullopt;
}

}  // namespace qv

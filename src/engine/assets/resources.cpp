/*
 * Resolves resource names to bytes, reads them into data assets and keeps those assets for the
 * current engine. Load first asks FindLoaded; failing that, it runs Fill on a new asset, which
 * gets its bytes from LoadText, and hands the asset to Keep only when Fill succeeds.
 * Registrations, owned assets and the name index all sit in one ResourceStore per engine.
 */
#include "engine/assets/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include "engine/assets/file_io.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Per-engine state: the registrations and the data assets this engine owns.
struct ResourceStore {
  explicit ResourceStore(Engine&) {}
  std::map<std::string, std::string, std::less<>> registered;
  // The owning list; `byName` only refers to these assets, and its entries turn null once an asset
  // is destroyed.
  std::vector<std::unique_ptr<DataAsset>> assets;
  std::map<std::string, Ref<DataAsset>, std::less<>> byName;
};

ResourceStore& Store() { return Engine::Current().Module<ResourceStore>(); }

// A name is a relative path of plain segments, so it can never leave the resource folder.
bool IsResourceName(std::string_view name) {
  if (name.empty()) return false;
  size_t start = 0;
  // Checks one segment per turn: "LuaEnv/plugin" is checked as "LuaEnv", then "plugin". A leading,
  // trailing or doubled slash produces an empty segment and is refused.
  for (;;) {
    size_t end = name.find('/', start);
    std::string_view segment = name.substr(start, end == std::string_view::npos ? name.npos : end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    // The explicit length 3 is needed because the literal contains a NUL, which would otherwise
    // end the string after the backslash.
    if (segment.find_first_of(std::string_view("\\\0:", 3)) != std::string_view::npos) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

std::optional<std::string> ReadResourceFile(const std::filesystem::path& path, std::string_view name) {
  std::error_code ec;
  // A missing file is not logged, since LoadText probes several extensions in turn.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  auto size = std::filesystem::file_size(path, ec);
  // The size is checked before the buffer is allocated, so the limit also bounds memory.
  if (ec || size > Resources::kMaxResourceBytes) {
    Debug::LogError("built-in resource \"" + std::string(name) + "\" is too large or unreadable");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(size, '\0');
  if (!detail::ReadInSlices(in, bytes.data(), bytes.size())) {
    Debug::LogError("built-in resource \"" + std::string(name) + "\" could not be read");
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

// The hook runs first so that Write sees the fields it updated. Starting from an empty object
// means a Write that adds no key still gives {}.
nlohmann::json DataAsset::ToJson() {
  OnBeforeSave();
  nlohmann::json document = nlohmann::json::object();
  Write(document);
  return document;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  if (!IsResourceName(name)) {
    Debug::LogError("not a built-in resource name: \"" + std::string(name) + "\"");
    return std::nullopt;
  }
  ResourceStore& store = Store();
  if (auto it = store.registered.find(name); it != store.registered.end()) return it->second;
  const std::filesystem::path folder = std::filesystem::path(Application::streamingAssetsPath()) / "Resources";
  // The order decides between files of the same name: .json wins over .txt. A file that cannot be
  // read is logged and the next extension is tried.
  for (const char* extension : {".json", ".txt", ".bytes"}) {
    std::filesystem::path file = folder / (std::string(name) + extension);
    if (auto bytes = ReadResourceFile(file, name)) return bytes;
  }
  return std::nullopt;
}

// Replaces an earlier registration of the same name. An asset already loaded under it keeps its
// values, because Load returns that one without reading again.
void Resources::Register(std::string name, std::string bytes) {
  Store().registered[std::move(name)] = std::move(bytes);
}

void Resources::Clear() { Store().registered.clear(); }

DataAsset* Resources::FindLoaded(std::string_view name) {
  ResourceStore& store = Store();
  auto it = store.byName.find(name);
  return it == store.byName.end() ? nullptr : it->second.get();
}

bool Resources::Fill(DataAsset& asset, std::string_view name) {
  std::optional<std::string> text = LoadText(name);
  if (!text) {
    Debug::LogError("built-in resource \"" + std::string(name) + "\" not found");
    return false;
  }
  // Parsing, the object check and Read share one handler: a failure in any of them returns false,
  // and Load then discards the partly filled asset.
  try {
    nlohmann::json document = nlohmann::json::parse(*text);
    if (!document.is_object()) throw std::invalid_argument("not a JSON object");
    asset.Read(document);
  } catch (const std::exception& e) {
    Debug::LogError("built-in resource \"" + std::string(name) + "\" could not be loaded: " + e.what());
    return false;
  }
  // Fields derived in the hook may be incomplete, but the saved values are good: keep them.
  try {
    asset.OnAfterLoad();
  } catch (const std::exception& e) {
    Debug::LogError("built-in resource \"" + std::string(name) + "\": " + e.what());
  }
  return true;
}

DataAsset* Resources::Keep(std::unique_ptr<DataAsset> asset) {
  ResourceStore& store = Store();
  // Destroyed assets are only invalidated by the engine; their memory goes here.
  std::erase_if(store.assets, [](const auto& a) { return a->destroyed(); });
  std::erase_if(store.byName, [](const auto& entry) { return !entry.second; });
  DataAsset* kept = asset.get();
  // Takes over the name from an earlier asset, as when Load asks for another type under the same
  // name; the earlier one stays owned in `assets`. Unnamed assets are owned but not indexed.
  if (!kept->name().empty()) store.byName[kept->name()] = kept;
  store.assets.push_back(std::move(asset));
  return kept;
}

}  // namespace engine

/*
 * Keeps a register of bundles, read from JSON, that are still to be downloaded, and a table that
 * tells which bundle an asset path belongs to. Init fills the register and must come before
 * InitBundleConfig, which stores nothing while the register is empty. A lookup turns the asset
 * name into a path, the path into a bundle name and that into a record. Each reported download
 * removes its record, and once the last is gone IsAsyncEnable turns false and lookups find
 * nothing. The state belongs to the current engine.
 */
#include "resources/downloads/game_async_res.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "engine/core/engine.h"
#include "resources/game_res_loader.h"
#include "resources/res_paths.h"

namespace qv {

namespace {

// Together with std::equal_to<> this lets the maps be searched by string_view without building a
// std::string for each lookup.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
template <class V>
using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;

// The register and the asset table of one engine.
struct AsyncResState {
  explicit AsyncResState(engine::Engine&) {}
  std::vector<GameAsyncRes::InfoPtr> order;         // register order
  TextMap<GameAsyncRes::InfoPtr> _allAsyncResDict;  // bundle name -> record
  TextMap<std::string> _allAsyncResBundleConfig;    // asset path -> bundle name
  std::string path_scratch;

  // The list and the dictionary hold the same records and are cleared together; the asset table is
  // left to InitBundleConfig.
  void ClearRegister() {
    order.clear();
    _allAsyncResDict.clear();
  }
};

AsyncResState& State() { return engine::Engine::Current().Module<AsyncResState>(); }

[[noreturn]] void Fail(const std::string& why) { throw std::invalid_argument("GameAsyncRes.Init: " + why); }

// Field `key` of a record: absent or null keeps the default; another JSON type is an error.
void ReadText(const nlohmann::json& record, const char* key, std::string& out) {
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return;
  if (!it->is_string()) Fail(std::string("\"") + key + "\" must be a string");
  out = it->get<std::string>();
}

void ReadSize(const nlohmann::json& record, int32_t& out) {
  auto it = record.find("size");
  if (it == record.end() || it->is_null()) return;
  if (!it->is_number_integer()) Fail("\"size\" must be an integer");
  // Unsigned values are compared as uint64_t, because 18446744073709551615 read as int64_t would
  // turn into -1 and pass. The limit is inclusive: 2147483647 is accepted and 2147483648 is not.
  if (it->is_number_unsigned() ? it->get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)
                               : !std::in_range<int32_t>(it->get<int64_t>()))
    Fail("\"size\" is out of range");
  out = it->get<int32_t>();
}

void ReadUrls(const nlohmann::json& record, std::vector<std::string>& out) {
  auto it = record.find("urls");
  if (it == record.end() || it->is_null()) return;
  if (!it->is_array()) Fail("\"urls\" must be an array of strings");
  for (const nlohmann::json& url : *it) {
    if (!url.is_string()) Fail("\"urls\" must be an array of strings");
    out.push_back(url.get<std::string>());
  }
}

// Any wrong field throws before the record is returned, so a half-read record never reaches the
// register. Unknown keys are ignored.
GameAsyncRes::InfoPtr ReadRecord(const nlohmann::json& record) {
  if (!record.is_object()) Fail("every entry must be an object");
  auto info = std::make_shared<GameAsyncResInfo>();
  ReadText(record, "bundleName", info->bundleName);
  ReadText(record, "manifestName", info->manifestName);
  ReadSize(record, info->size);
  ReadText(record, "hash", info->hash);
  ReadText(record, "loadSource", info->loadSource);
  ReadUrls(record, info->urls);
  return info;
}

}  // namespace

void GameAsyncRes::Init(std::string_view jsonInfo) {
  AsyncResState& state = State();
  // Cleared before parsing, so text that fails to parse leaves an empty register rather than the
  // old one.
  state.ClearRegister();
  nlohmann::json list;
  try {
    list = nlohmann::json::parse(jsonInfo);
  } catch (const nlohmann::json::parse_error& e) {
    Fail(std::string("the text is no valid JSON: ") + e.what());
  }
  if (list.is_null()) return;
  if (!list.is_array()) Fail("the text must hold a JSON array of bundle records");
  // Records are read one by one so that the ones before a bad record stay registered.
  for (const nlohmann::json& record : list) {
    InfoPtr info = ReadRecord(record);
    if (state._allAsyncResDict.contains(info->bundleName))
      Fail("the bundle name \"" + info->bundleName + "\" occurs twice");
    // The dictionary takes its copy of the pointer first, because the next line moves info away.
    state._allAsyncResDict.emplace(info->bundleName, info);
    state.order.push_back(std::move(info));
  }
}

void GameAsyncRes::InitBundleConfig(const std::optional<BundleConfig>& config) {
  AsyncResState& state = State();
  state._allAsyncResBundleConfig.clear();
  if (state.order.empty() || !config) return;
  // Paths are stored as given, while GetAsyncBundleName searches with the output of
  // ApplyResPathRule, so the config must already use that form.
  for (const auto& [assetPath, bundleName] : *config) state._allAsyncResBundleConfig[assetPath] = bundleName;
}

std::optional<std::string> GameAsyncRes::GetAsyncBundleName(std::string_view assetName) {
  AsyncResState& state = State();
  if (state.order.empty()) return std::nullopt;
  // The scratch string is shared and overwritten by the next lookup.
  ApplyResPathRule(assetName, GameResLoader::INSTANCE()->defaultResFolder, state.path_scratch);
  auto it = state._allAsyncResBundleConfig.find(state.path_scratch);
  if (it == state._allAsyncResBundleConfig.end()) return std::nullopt;
  return it->second;
}

GameAsyncRes::InfoPtr GameAsyncRes::Get(std::string_view assetName) {
  const std::optional<std::string> bundleName = GetAsyncBundleName(assetName);
  if (!bundleName) return nullptr;
  AsyncResState& state = State();
  auto it = state._allAsyncResDict.find(*bundleName);
  // The asset table may still name a bundle whose record was removed after its download; that
  // reads as null here.
  return it != state._allAsyncResDict.end() ? it->second : nullptr;
}

// Returns a copy, so a caller can walk it while finished downloads shrink the register.
std::vector<GameAsyncRes::InfoPtr> GameAsyncRes::GetAll() { return State().order; }

bool GameAsyncRes::IsAssetLoaded(std::string_view assetName) {
  const InfoPtr info = Get(assetName);
  // No record means that the asset is not waiting for a download, so it counts as loaded.
  if (!info) return true;
  return GameResLoader::INSTANCE()->IsAssetBundleLoaded(info->bundleName, info->manifestName);
}

void GameAsyncRes::OnAsyncResDownloadSuccess(std::string_view bundleName) {
  AsyncResState& state = State();
  auto it = state._allAsyncResDict.find(bundleName);
  if (it == state._allAsyncResDict.end()) return;
  // The list entry goes first, because the pointer to match lives in the dictionary entry that the
  // next line destroys.
  std::erase(state.order, it->second);
  state._allAsyncResDict.erase(it);
}

bool GameAsyncRes::IsAsyncEnable() { return !State().order.empty(); }

}  // namespace qv

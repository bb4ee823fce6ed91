/*
 * Turns the bundle setting to and from JSON and answers lookups on it. Read and Write handle the
 * top-level fields, and assetBundlePaths goes through the conversions defined first, down to the
 * single variant. Both public variant lookups rest on FindVariant and return copies, so their
 * results stay good if the setting changes later. The manifest name is not stored but derived from
 * outputPath.
 */
#include "resources/game_res_setting.h"

#include <algorithm>

#include "services/logging/qv_debug.h"

namespace qv {

// Stored as a number. A number not listed, such as 7, decodes to the first pair, ServerOnly, so
// the order of the pairs matters.
NLOHMANN_JSON_SERIALIZE_ENUM(GameResSetting::ResMode, {{GameResSetting::ResMode::ServerOnly, 0},
                                                       {GameResSetting::ResMode::InternalOnly, 1},
                                                       {GameResSetting::ResMode::Both, 2}})

// Missing keys keep their defaults.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GameResSetting::BundleVariant, _srcPath, _variant, _textureScale)

void to_json(nlohmann::json& j, const GameResSetting::BundleConfig& c) {
  j = nlohmann::json{{"srcPath", c.srcPath}, {"outputName", c.outputName}};
  // Null keeps "no array" apart from an empty array, which FindVariant treats differently.
  j["_variants"] = c._variants.has_value() ? nlohmann::json(*c._variants) : nlohmann::json(nullptr);
  j["_filterKey"] = c._filterKey;
}

void from_json(const nlohmann::json& j, GameResSetting::BundleConfig& c) {
  // The default covers a missing key only; a null or a number here makes the JSON library throw.
  c.srcPath = j.value("srcPath", std::string());
  c.outputName = j.value("outputName", std::string());
  c._filterKey = j.value("_filterKey", std::string());
  // The target may hold variants from an earlier read, which a missing or null key must not leave
  // behind.
  c._variants.reset();
  if (auto it = j.find("_variants"); it != j.end() && !it->is_null()) {
    c._variants = it->get<std::vector<GameResSetting::BundleVariant>>();
  }
}

const GameResSetting::BundleVariant* GameResSetting::BundleConfig::FindVariant(std::string_view variant) const {
  // Callers only ask for bundles whose name carries a variant extension, so a missing array
  // means a broken setting: say so instead of answering silently.
  if (!_variants.has_value()) {
    QVDebug::LogError("GameResSetting: bundle " + outputName + " has no variants");
    return nullptr;
  }
  auto it =
      std::find_if(_variants->begin(), _variants->end(), [&](const BundleVariant& v) { return v._variant == variant; });
  // Points into _variants, so it is void once that array changes.
  return it == _variants->end() ? nullptr : &*it;
}

std::optional<GameResSetting::BundleVariant> GameResSetting::BundleConfig::GetVariantConfig(
    std::string_view variant) const {
  const BundleVariant* found = FindVariant(variant);
  if (found == nullptr) return std::nullopt;
  return *found;
}

std::optional<std::string> GameResSetting::BundleConfig::GetVariantSrcPath(std::string_view variant) const {
  const BundleVariant* found = FindVariant(variant);
  if (found == nullptr) return std::nullopt;
  return found->_srcPath.empty() ? srcPath : found->_srcPath;
}

// Trailing separators go first, or "out/Bundles/" would give an empty name instead of "Bundles". A
// path without separators is returned whole, and an empty one gives an empty name.
std::string GameResSetting::manifestName() const {
  std::string_view path = outputPath;
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.remove_suffix(1);
  size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void GameResSetting::Read(const nlohmann::json& document) {
  // The keys must stay the same as those in Write, or a saved setting would not read back.
  ReadField(document, "mode", mode);
  ReadField(document, "customBuilder", customBuilder);
  ReadField(document, "customBuildClassName", customBuildClassName);
  ReadField(document, "assetBundlePaths", assetBundlePaths);
  ReadField(document, "outputPath", outputPath);
}

void GameResSetting::Write(nlohmann::json& document) const {
  document["mode"] = mode;
  document["customBuilder"] = customBuilder;
  document["customBuildClassName"] = customBuildClassName;
  document["assetBundlePaths"] = assetBundlePaths;
  document["outputPath"] = outputPath;
}

}  // namespace qv

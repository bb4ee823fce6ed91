/*
 * Maps asset kinds to decoder functions and implements the text and JSON decoders. The table
 * starts with the built-in kinds, and registration adds to it or replaces entries. The JSON
 * decoders share one parsing step that bounds nesting and insists on an object at the root; a
 * failure there leaves its message in `error` and the decoder gives null.
 */
#include "engine/assets/asset_type.h"

#include <map>

#include "engine/assets/builtin_decoders.h"
#include "engine/assets/json_asset.h"
#include "engine/assets/text_asset.h"

namespace engine {

namespace {

// Built on first use, so a registration made during static initialisation of another source file
// still finds the table ready. The transparent comparison lets a string_view be looked up without
// making a string.
std::map<std::string, AssetDecoder, std::less<>>& Decoders() {
  static std::map<std::string, AssetDecoder, std::less<>> decoders = {
      {"text", &detail::DecodeText},       {"data", &detail::DecodeData},         {"template", &detail::DecodeTemplate},
      {"texture", &detail::DecodeTexture}, {"manifest", &detail::DecodeManifest}, {"sprite", &detail::DecodeSprite},
  };
  return decoders;
}

}  // namespace

void RegisterAssetDecoder(std::string kind, AssetDecoder decoder) { Decoders()[std::move(kind)] = decoder; }

AssetDecoder FindAssetDecoder(std::string_view kind) {
  auto& decoders = Decoders();
  auto it = decoders.find(kind);
  return it == decoders.end() ? nullptr : it->second;
}

namespace detail {

std::optional<nlohmann::json> ParseJsonObject(const std::vector<uint8_t>& bytes, std::string& error) {
  bool tooDeep = false;
  // The parser itself is iterative; the depth bound protects those who walk the tree later.
  auto limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if (depth > kMaxJsonDepth &&
        (event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start)) {
      // Returning false only discards this value while parsing goes on, so the flag is what tells
      // a document that is too deep from a malformed one.
      tooDeep = true;
      return false;
    }
    return true;
  };
  // The last argument turns parse exceptions off; malformed input comes back as a discarded value,
  // tested below.
  nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end(), limitDepth, false);
  if (tooDeep) {
    error = "JSON nested deeper than " + std::to_string(kMaxJsonDepth);
    return std::nullopt;
  }
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  return doc;
}

std::unique_ptr<Object> DecodeText(AssetPayload&& payload, const AssetType&, std::string&) {
  return std::make_unique<TextAsset>(std::move(payload.name), std::move(payload.bytes));
}

std::unique_ptr<Object> DecodeData(AssetPayload&& payload, const AssetType& wanted, std::string& error) {
  std::optional<nlohmann::json> doc = ParseJsonObject(payload.bytes, error);
  if (!doc) return nullptr;
  std::unique_ptr<DataAsset> asset = wanted.NewDataAsset();
  if (!asset) asset = std::make_unique<JsonAsset>();
  asset->set_name(std::move(payload.name));
  // What FromJson throws becomes a load error, and the half-filled asset is freed on return.
  try {
    asset->FromJson(*doc);
  } catch (const std::exception& e) {
    error = std::string("data does not fit its type: ") + e.what();
    return nullptr;
  }
  return asset;
}

std::unique_ptr<Object> DecodeTemplate(AssetPayload&& payload, const AssetType&, std::string& error) {
  std::optional<nlohmann::json> doc = ParseJsonObject(payload.bytes, error);
  if (!doc) return nullptr;
  return std::make_unique<Template>(std::move(payload.name), std::move(*doc));
}

}  // namespace detail

}  // namespace engine

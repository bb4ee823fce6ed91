// The decoders of the kinds the engine itself stores; internal to the assets module.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/assets/asset_type.h"

namespace engine::detail {

// Deepest nesting a JSON payload may have: object trees are built recursively.
inline constexpr int kMaxJsonDepth = 128;

// The payload as one JSON object no deeper than kMaxJsonDepth; none (with `error`) otherwise.
std::optional<nlohmann::json> ParseJsonObject(const std::vector<uint8_t>& bytes, std::string& error);

std::unique_ptr<Object> DecodeText(AssetPayload&& payload, const AssetType& wanted, std::string& error);
std::unique_ptr<Object> DecodeData(AssetPayload&& payload, const AssetType& wanted, std::string& error);
std::unique_ptr<Object> DecodeTemplate(AssetPayload&& payload, const AssetType& wanted, std::string& error);
std::unique_ptr<Object> DecodeTexture(AssetPayload&& payload, const AssetType& wanted, std::string& error);
std::unique_ptr<Object> DecodeSprite(AssetPayload&& payload, const AssetType& wanted, std::string& error);
std::unique_ptr<Object> DecodeManifest(AssetPayload&& payload, const AssetType& wanted, std::string& error);

}  // namespace engine::detail

// A designer list of page templates: where a UI scene looks up the asset path of a page url.
// Main thread only, like every asset.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/resources.h"
#include "resources/refs/object_light_ref.h"

namespace qv {

class DynamicUIPageCollection : public engine::DataAsset {
 public:
  static constexpr std::string_view kAssetKind = "data";

  // The page templates, by GUID.
  std::vector<ObjectLightRef> _uiPages;

  // The asset path of the first entry whose file name without extension is `fileName`; none
  // when no entry matches.
  std::optional<std::string> FindAssetPath(const std::string& fileName) const;

 protected:
  // Document form: {"_uiPages": ["<guid>", ...]}.
  void Read(const nlohmann::json& document) override;
  void Write(nlohmann::json& document) const override;
};

}  // namespace qv

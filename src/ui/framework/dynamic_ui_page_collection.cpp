/*
 * Keeps page templates as GUID references, finds an asset path by searching them in order for a
 * file name, and stores the list as plain GUID strings.
 */
#include "ui/framework/dynamic_ui_page_collection.h"

#include <nlohmann/json.hpp>

namespace qv {

std::optional<std::string> DynamicUIPageCollection::FindAssetPath(const std::string& fileName) const {
  for (const ObjectLightRef& page : _uiPages) {
    if (page.fileNameWithoutExtension() == fileName) return page.assetPath();
  }
  return std::nullopt;
}

void DynamicUIPageCollection::Read(const nlohmann::json& document) {
  std::vector<std::string> guids;
  ReadField(document, "_uiPages", guids);
  // The old entries go first, so reading again replaces the list instead of appending to it.
  _uiPages.clear();
  for (std::string& guid : guids) _uiPages.emplace_back(std::move(guid));
}

void DynamicUIPageCollection::Write(nlohmann::json& document) const {
  nlohmann::json pages = nlohmann::json::array();
  for (const ObjectLightRef& page : _uiPages) pages.push_back(page.guid());
  document["_uiPages"] = std::move(pages);
}

}  // namespace qv

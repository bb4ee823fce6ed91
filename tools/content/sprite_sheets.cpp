/*
 * Turns each sheet description into JSON records that name a texture and the pixels to cut from
 * it. ExpandSpriteSheets pairs a sheet with its texture, decodes that texture to learn its size,
 * and has Record validate one sprite at a time. Records collect in a separate list and the asset
 * list changes after the whole loop has succeeded, so a failure leaves the caller's assets as they
 * were. Exceptions raised while a sheet is parsed become `error`, prefixed with the sheet's path.
 */
#include "tools/content/sprite_sheets.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/texture2d.h"

namespace qvcontent {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kSheetExtension = ".sprites";

bool IsSheet(const engine::BundleAssetSource& a) { return IsSpriteSheet(a.path); }

// The texture the sheet describes: the file of the same name with a texture extension.
const engine::BundleAssetSource* TextureOf(const std::vector<engine::BundleAssetSource>& assets,
                                           const std::string& sheetPath) {
  // Just the last extension goes, so "ui/button.sprites" gives the stem "ui/button", which
  // "ui/button.png" shares. Both sides pass through AssetPathKey so that they are compared in one
  // form. If two textures share the stem, the earlier in the list is taken.
  const std::string stem = engine::AssetPathKey(fs::path(sheetPath).replace_extension().generic_string());
  for (const auto& a : assets) {
    if (a.kind != "texture") continue;
    if (engine::AssetPathKey(fs::path(a.path).replace_extension().generic_string()) == stem) return &a;
  }
  return nullptr;
}

std::vector<float> Numbers(const Json& v, size_t count, const char* what) {
  if (!v.is_array() || v.size() != count)
    throw std::invalid_argument(std::string(what) + " needs " + std::to_string(count) + " numbers");
  std::vector<float> out;
  for (const auto& n : v) out.push_back(n.get<float>());
  return out;
}

// One sprite record, checked against the texture's size.
Json Record(const Json& spec, const Json& defaults, const std::string& texturePath, int width, int height) {
  const std::vector<float> rect = spec.contains("rect")
                                      ? Numbers(spec["rect"], 4, "rect")
                                      : std::vector<float>{0, 0, static_cast<float>(width), static_cast<float>(height)};
  // A rect may touch the edge: on a 64 by 32 texture [48, 0, 16, 32] passes because 48 + 16 = 64,
  // while [50, 0, 16, 32] reaches 66 and throws.
  if (rect[0] < 0 || rect[1] < 0 || rect[2] < 0 || rect[3] < 0 || rect[0] + rect[2] > static_cast<float>(width) ||
      rect[1] + rect[3] > static_cast<float>(height)) {
    throw std::invalid_argument("rect lies outside the texture");
  }
  // The sprite's own value wins over the sheet's, and the sheet's over the built-in default.
  const Json& pivot = spec.contains("pivot") ? spec["pivot"] : defaults.value("pivot", Json::array({0.5, 0.5}));
  const Json& border = spec.contains("border") ? spec["border"] : defaults.value("border", Json::array({0, 0, 0, 0}));
  const std::vector<float> b = Numbers(border, 4, "border");
  // Called for its check alone: the pivot goes into the record as written, with no limit on its
  // range.
  Numbers(pivot, 2, "pivot");
  // Opposite borders share one side: on a sprite 20 wide, left 12 and right 8 fit, but 12 and 9 do
  // not.
  if (b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 || b[0] + b[2] > rect[2] || b[1] + b[3] > rect[3]) {
    throw std::invalid_argument("border does not fit its sprite");
  }
  const float ppu = spec.value("pixelsPerUnit", defaults.value("pixelsPerUnit", 100.f));
  if (!(ppu > 0)) throw std::invalid_argument("pixelsPerUnit must be positive");
  return Json{{"texture", texturePath}, {"rect", rect}, {"pivot", pivot}, {"border", b}, {"pixelsPerUnit", ppu}};
}

}  // namespace

bool IsSpriteSheet(std::string_view path) {
  return engine::AssetPathKey(fs::path(path).extension().string()) == kSheetExtension;
}

bool ExpandSpriteSheets(std::vector<engine::BundleAssetSource>& assets, std::string& error) {
  std::vector<engine::BundleAssetSource> records;
  for (const auto& sheet : assets) {
    if (!IsSheet(sheet)) continue;
    const engine::BundleAssetSource* texture = TextureOf(assets, sheet.path);
    if (texture == nullptr) {
      error = sheet.path + ": no texture of the same name beside it";
      return false;
    }
    engine::Texture2D probe("", 0, 0);
    if (!probe.LoadImage(texture->bytes, error)) {
      error = texture->path + ": " + error;
      return false;
    }
    try {
      const Json doc = Json::parse(sheet.bytes.begin(), sheet.bytes.end());
      if (!doc.is_object()) throw std::invalid_argument("not a JSON object");
      const std::string folder = fs::path(sheet.path).parent_path().generic_string();
      // Without a list, a single spec holding just a name stands in, so Record falls back to the
      // whole texture and the sheet's defaults.
      const Json sprites = doc.contains("sprites")
                               ? doc["sprites"]
                               : Json::array({Json{{"name", fs::path(texture->path).stem().string()}}});
      std::set<std::string> names;
      for (const Json& spec : sprites) {
        const std::string name = spec.value("name", std::string());
        if (name.empty() || name.find('/') != std::string::npos || !names.insert(engine::AssetPathKey(name)).second) {
          throw std::invalid_argument("sprite names must be given, unique and without \"/\"");
        }
        const std::string record = Record(spec, doc, texture->path, probe.width(), probe.height()).dump();
        records.push_back({(folder.empty() ? "" : folder + "/") + name + ".sprite", name, "sprite",
                           std::vector<uint8_t>(record.begin(), record.end())});
      }
    } catch (const std::exception& e) {  // JSON and record errors alike
      error = sheet.path + ": " + e.what();
      return false;
    }
  }
  // Erasing waits until here because `sheet` and `texture` refer into this vector during the loop.
  std::erase_if(assets, IsSheet);
  assets.insert(assets.end(), records.begin(), records.end());
  return true;
}

}  // namespace qvcontent

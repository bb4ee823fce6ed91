/*
 * Turns a JSON atlas description into checked pages and regions, and finds regions by name. Parse
 * reads the pages before the regions, since a region's bounds and texture coordinates depend on
 * the size of the page it names. A failed check throws FormatError, which Parse catches and turns
 * into the caller's error text, so a half-filled atlas is not returned.
 */
#include "engine/skeleton/atlas.h"

#include <set>

#include "engine/skeleton/detail/json_reader.h"

namespace engine {

using namespace skeleton_detail;

std::optional<Atlas> Atlas::Parse(const nlohmann::json& document,
                                  const std::function<bool(const std::string&, int&, int&)>& textureSize,
                                  std::string& error) {
  try {
    ObjectOf(document, "the atlas");
    Atlas atlas;
    const nlohmann::json& pages = ArrayAt(document, "pages", "the atlas", true);
    if (pages.empty() || pages.size() > kMaxPages) throw FormatError("the atlas must have 1 to 64 pages");
    for (size_t i = 0; i < pages.size(); ++i) {
      const std::string where = "page " + std::to_string(i);
      ObjectOf(pages[i], where);
      AtlasPage page;
      page.texture = TextAt(pages[i], "texture", where, true);
      page.alphaTexture = TextAt(pages[i], "alphaTexture", where, false);
      page.shader = TextAt(pages[i], "shader", where, false, kDefaultShader);
      // The lookup fills in the page's size. A size of 0 is refused as well, because the regions'
      // texture coordinates are divided by it.
      if (!textureSize(page.texture, page.width, page.height) || page.width <= 0 || page.height <= 0) {
        throw FormatError(where + ": texture \"" + page.texture + "\" is not in the bundle");
      }
      // The alpha texture's size is read but not compared: the lookup just proves that the texture
      // exists.
      int alphaWidth = 0, alphaHeight = 0;
      if (!page.alphaTexture.empty() && !textureSize(page.alphaTexture, alphaWidth, alphaHeight)) {
        throw FormatError(where + ": alpha texture \"" + page.alphaTexture + "\" is not in the bundle");
      }
      atlas.pages_.push_back(std::move(page));
    }
    const nlohmann::json& regions = ArrayAt(document, "regions", "the atlas", true);
    if (regions.size() > kMaxRegions) throw FormatError("the atlas has more than 65536 regions");
    std::set<std::string, std::less<>> names;
    for (size_t i = 0; i < regions.size(); ++i) {
      std::string where = "region " + std::to_string(i);
      ObjectOf(regions[i], where);
      AtlasRegion region;
      region.name = TextAt(regions[i], "name", where, true);
      where = "region \"" + region.name + "\"";
      if (!names.insert(region.name).second) throw FormatError(where + " is there twice");
      // A region without "page" belongs to page 0.
      region.page = IntAt(regions[i], "page", 0, where);
      if (region.page < 0 || static_cast<size_t>(region.page) >= atlas.pages_.size())
        throw FormatError(where + ": no such page");
      const nlohmann::json& rect = ArrayAt(regions[i], "rect", where, true);
      if (rect.size() != 4) throw FormatError(where + ": \"rect\" is not [x, y, width, height]");
      float r[4];
      for (size_t k = 0; k < 4; ++k) {
        // The type test must come first: get on a value that is no number throws the JSON
        // library's own exception, which the handler below does not catch.
        if (!rect[k].is_number() || !std::isfinite(rect[k].get<double>()))
          throw FormatError(where + ": \"rect\" is not [x, y, width, height]");
        r[k] = rect[k].get<float>();
      }
      const AtlasPage& page = atlas.pages_[static_cast<size_t>(region.page)];
      const float w = static_cast<float>(page.width), h = static_cast<float>(page.height);
      // Touching the page's edge is allowed: on a page 256 wide, x 200 with width 56 passes, width
      // 57 does not.
      if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > w || r[1] + r[3] > h) {
        throw FormatError(where + " lies outside its page");
      }
      region.rect = {r[0], r[1], r[2], r[3]};
      // On a 256 x 128 page, the rect [64, 0, 32, 32] gives uvMin (0.25, 0) and uvMax (0.375,
      // 0.25).
      region.uvMin = {r[0] / w, r[1] / h};
      region.uvMax = {(r[0] + r[2]) / w, (r[1] + r[3]) / h};
      atlas.regions_.push_back(std::move(region));
    }
    return atlas;
  } catch (const FormatError& e) {
    error = e.what();
    return std::nullopt;
  }
}

const AtlasRegion* Atlas::FindRegion(std::string_view name) const {
  // A linear search; the pointer returned leads into regions_ and is good only as long as that
  // list.
  for (const AtlasRegion& r : regions_)
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace engine

/*
 * Decodes JSON payloads into atlas and skeleton data assets and builds their usable forms on
 * demand. The decoders hand Make a loader for sibling assets; Make checks the description and
 * keeps the JSON with references to what it loaded. GetAtlas and GetSkeletonData parse that JSON
 * on first use and cache the result until Clear. GetSkeletonData calls GetAtlas on its atlases,
 * which also creates the page materials; PageMaterial builds nothing and gives null while either
 * part is absent.
 */
#include "engine/skeleton/skeleton_assets.h"

#include <cmath>

#include "engine/assets/asset_type.h"
#include "engine/core/log.h"
#include "engine/skeleton/skeleton_json.h"

namespace engine {

namespace {

std::optional<nlohmann::json> ParseObject(const std::vector<uint8_t>& bytes, std::string& error) {
  // The last argument turns parse exceptions off; malformed text yields a discarded value instead,
  // tested next.
  nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  return doc;
}

// The texture sizes an atlas description needs, from textures already loaded by path.
std::function<bool(const std::string&, int&, int&)> SizesOf(
    const std::vector<std::pair<std::string, Texture2D*>>& loaded) {
  // Captures the list by reference, so the list must outlive the returned function. An entry with
  // a null texture counts as not found.
  return [&loaded](const std::string& path, int& w, int& h) {
    for (const auto& [p, t] : loaded)
      if (p == path && t != nullptr) {
        w = t->width();
        h = t->height();
        return true;
      }
    return false;
  };
}

std::unique_ptr<Object> DecodeAtlas(AssetPayload&& payload, const AssetType&, std::string& error) {
  std::optional<nlohmann::json> doc = ParseObject(payload.bytes, error);
  if (!doc) return nullptr;
  const SiblingLoader& sibling = payload.loadSibling;
  return AtlasAsset::Make(
      std::move(payload.name), std::move(*doc),
      [&sibling](const std::string& path) {
        // A missing loader or an asset of another type gives null, which Atlas::Parse then reports
        // as a texture that is not in the bundle.
        return sibling ? dynamic_cast<Texture2D*>(sibling(path, AssetType::Of<Texture2D>())) : nullptr;
      },
      error);
}

std::unique_ptr<Object> DecodeSkeleton(AssetPayload&& payload, const AssetType&, std::string& error) {
  std::optional<nlohmann::json> doc = ParseObject(payload.bytes, error);
  if (!doc) return nullptr;
  const SiblingLoader& sibling = payload.loadSibling;
  // The document is passed without a move: Make copies just its "skeleton" part.
  return SkeletonDataAsset::Make(
      std::move(payload.name), *doc,
      [&sibling](const std::string& path) {
        return sibling ? dynamic_cast<AtlasAsset*>(sibling(path, AssetType::Of<AtlasAsset>())) : nullptr;
      },
      error);
}

}  // namespace

AtlasAsset::AtlasAsset(std::string name, nlohmann::json document, std::vector<Ref<Texture2D>> textures,
                       std::vector<Ref<Texture2D>> alphaTextures)
    : Object(std::move(name)),
      document_(std::move(document)),
      textures_(std::move(textures)),
      alpha_textures_(std::move(alphaTextures)) {}

std::unique_ptr<AtlasAsset> AtlasAsset::Make(std::string name, nlohmann::json document,
                                             const TextureLoader& loadTexture, std::string& error) {
  // Load every texture the pages name, then let the atlas check them.
  std::vector<std::pair<std::string, Texture2D*>> loaded;
  // Loads each path once and remembers the outcome, null included, so pages that share a texture
  // share one load and a failed path is not tried again.
  auto load = [&](const std::string& path) {
    for (const auto& [p, t] : loaded)
      if (p == path) return t;
    Texture2D* t = path.empty() ? nullptr : loadTexture(path);
    loaded.emplace_back(path, t);
    return t;
  };
  // The document is still unchecked here, so malformed parts are stepped over; Atlas::Parse
  // reports them below.
  if (document.is_object() && document.contains("pages") && document["pages"].is_array()) {
    for (const nlohmann::json& page : document["pages"]) {
      if (!page.is_object()) continue;
      for (const char* key : {"texture", "alphaTexture"})
        if (page.contains(key) && page[key].is_string()) load(page[key].get<std::string>());
    }
  }
  // This atlas serves to check the document and list its pages, and is then dropped; GetAtlas
  // parses again when the atlas is needed.
  std::optional<Atlas> atlas = Atlas::Parse(document, SizesOf(loaded), error);
  if (!atlas) {
    error = "atlas \"" + name + "\": " + error;
    return nullptr;
  }
  std::vector<Ref<Texture2D>> textures, alphaTextures;
  for (const AtlasPage& page : atlas->pages()) {
    // Found among the textures loaded above. Both lists get one entry per page, null for a page
    // without alpha, because GetAtlas indexes them by page number.
    textures.emplace_back(load(page.texture));
    alphaTextures.emplace_back(page.alphaTexture.empty() ? nullptr : load(page.alphaTexture));
  }
  return std::make_unique<AtlasAsset>(std::move(name), std::move(document), std::move(textures),
                                      std::move(alphaTextures));
}

const Atlas* AtlasAsset::GetAtlas() {
  // The pointer leads to the cached atlas and holds until Clear.
  if (atlas_) return &*atlas_;
  std::vector<std::pair<std::string, Texture2D*>> loaded;
  std::string error;
  std::optional<Atlas> atlas;
  if (document_.contains("pages") && document_["pages"].size() == textures_.size()) {
    for (size_t i = 0; i < textures_.size(); ++i) {
      const nlohmann::json& page = document_["pages"][i];
      // A texture that is gone goes in as null, which makes the parse below fail with its path in
      // the error.
      loaded.emplace_back(page.value("texture", std::string()), textures_[i].get());
      // The key is read only when an alpha texture is held: a null "alphaTexture" is accepted as
      // absent, but value would throw on it.
      if (alpha_textures_[i]) loaded.emplace_back(page.value("alphaTexture", std::string()), alpha_textures_[i].get());
    }
    atlas = Atlas::Parse(document_, SizesOf(loaded), error);
  }
  if (!atlas) {
    // The error is empty when the page count did not match and nothing was parsed. The failure is
    // not cached, so the next call tries again.
    Debug::LogError("Atlas \"" + name() + "\" cannot be used: " + (error.empty() ? "its textures are gone" : error));
    return nullptr;
  }
  atlas_ = std::move(atlas);
  materials_.clear();
  // One material per page in page order, as PageMaterial relies on. For an atlas named "hero" they
  // are "hero_Material", "hero_Material1" and so on.
  for (size_t i = 0; i < atlas_->pages().size(); ++i) {
    const AtlasPage& page = atlas_->pages()[i];
    auto material =
        std::make_unique<Material>(name() + "_Material" + (i > 0 ? std::to_string(i) : std::string()), page.shader);
    material->set_mainTexture(textures_[i].get());
    if (Texture2D* alpha = alpha_textures_[i].get()) {
      material->EnableKeyword("ALPHA_FLAG");
      material->SetTexture("_AlphaTex", alpha);
    }
    materials_.push_back(std::move(material));
  }
  return &*atlas_;
}

void AtlasAsset::Clear() {
  // The materials are destroyed too, so pointers from PageMaterial end here; it gives null for
  // this atlas until GetAtlas has run again.
  atlas_.reset();
  materials_.clear();
}

SkeletonDataAsset::SkeletonDataAsset(std::string name, nlohmann::json skeleton, std::vector<Ref<AtlasAsset>> atlases,
                                     float scale, float defaultMix)
    : Object(std::move(name)),
      skeleton_(std::move(skeleton)),
      atlases_(std::move(atlases)),
      scale_(scale),
      default_mix_(defaultMix) {}

std::unique_ptr<SkeletonDataAsset> SkeletonDataAsset::Make(std::string name, const nlohmann::json& document,
                                                           const AtlasLoader& loadAtlas, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = "skeleton data \"" + name + "\": " + why;
    return nullptr;
  };
  if (!document.is_object() || !document.contains("skeleton") || !document["skeleton"].is_object()) {
    return fail("\"skeleton\" is not an object");
  }
  // Gives false for a value that is not a number or not finite as a float; an absent key is no
  // failure and gives the fallback.
  auto number = [&document](const char* key, float fallback, float& out) {
    if (!document.contains(key)) {
      out = fallback;
      return true;
    }
    if (!document[key].is_number()) return false;
    out = document[key].get<float>();
    return std::isfinite(out);
  };
  float scale = 1, defaultMix = 0;
  // A scale of 0 is refused, while a default mix of 0 below is allowed.
  if (!number("scale", 1, scale) || scale <= 0) return fail("\"scale\" is not a positive number");
  if (!number("defaultMix", 0, defaultMix) || defaultMix < 0) return fail("\"defaultMix\" is not a number of seconds");
  std::vector<Ref<AtlasAsset>> atlases;
  if (document.contains("atlases")) {
    if (!document["atlases"].is_array()) return fail("\"atlases\" is not a list");
    for (const nlohmann::json& path : document["atlases"]) {
      AtlasAsset* atlas = path.is_string() ? loadAtlas(path.get<std::string>()) : nullptr;
      // One unusable entry fails the whole asset. dump prints the entry as JSON, so one that is
      // not a text can be named too.
      if (atlas == nullptr) return fail("atlas " + path.dump() + " is not in the bundle");
      // The order matters: the atlas numbers in the parsed pages index this list.
      atlases.emplace_back(atlas);
    }
  }
  // The name is moved only here, since fail still reads it until the last check has passed.
  return std::make_unique<SkeletonDataAsset>(std::move(name), document["skeleton"], std::move(atlases), scale,
                                             defaultMix);
}

std::shared_ptr<const SkeletonData> SkeletonDataAsset::GetSkeletonData(std::string* error) {
  if (data_) return data_;
  std::vector<const Atlas*> atlases;
  for (const Ref<AtlasAsset>& a : atlases_) {
    // Builds the atlas and its materials if they are not there yet.
    const Atlas* atlas = a ? a->GetAtlas() : nullptr;
    if (atlas == nullptr) {
      if (error != nullptr) *error = "an atlas of skeleton data \"" + name() + "\" is gone";
      return nullptr;
    }
    atlases.push_back(atlas);
  }
  std::string why;
  // On failure data_ stays null, so a later call parses again.
  data_ = ParseSkeletonData(skeleton_, atlases, scale_, why);
  if (!data_ && error != nullptr) *error = "skeleton data \"" + name() + "\": " + why;
  return data_;
}

Material* SkeletonDataAsset::PageMaterial(int page) const {
  if (!data_ || page < 0 || static_cast<size_t>(page) >= data_->pages.size()) return nullptr;
  // Two steps: the skeleton's page number leads to an atlas and a page within it. If entry 3 holds
  // atlas 1 and page 0, page 3 draws with the first material of the second atlas.
  const SkeletonData::Page& p = data_->pages[static_cast<size_t>(page)];
  const AtlasAsset* atlas = atlases_[static_cast<size_t>(p.atlas)].get();
  if (atlas == nullptr || static_cast<size_t>(p.page) >= atlas->materials().size()) return nullptr;
  return atlas->materials()[static_cast<size_t>(p.page)].get();
}

// Drops this asset's share only; skeletons already made keep the data alive through their own.
void SkeletonDataAsset::Clear() { data_.reset(); }

void RegisterSkeletonAssetKinds() {
  // Both kinds are registered together, as DecodeSkeleton asks its sibling loader for atlas
  // assets.
  RegisterAssetDecoder(std::string(AtlasAsset::kAssetKind), &DecodeAtlas);
  RegisterAssetDecoder(std::string(SkeletonDataAsset::kAssetKind), &DecodeSkeleton);
}

}  // namespace engine

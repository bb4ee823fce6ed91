/*
 * Loading runs down a chain by name: skeleton data asks for its atlases, and an atlas for its page
 * textures. Each step looks in one shared map before reading the resource, and enters its result
 * there only after it was made successfully. A failed name is therefore read again at the next
 * request, while textures or atlases finished before the failure stay and are reused.
 */
#include "engine/skeleton/skeleton_resources.h"

#include <map>
#include <optional>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

struct BuiltInSkeletons {
  explicit BuiltInSkeletons(Engine&) {}
  // The transparent std::less<> lets Known search with a string_view without building a string.
  std::map<std::string, Ref<Object>, std::less<>> loaded;  // by resource name: data, atlases, textures
};

template <class T>
T* Known(std::string_view name) {
  auto& loaded = Engine::Current().Module<BuiltInSkeletons>().loaded;
  auto it = loaded.find(name);
  // A name kept as another type gives null, just like an unknown name; a later Keep under that
  // name then replaces the entry.
  return it != loaded.end() ? dynamic_cast<T*>(it->second.get()) : nullptr;
}

template <class T>
T* Keep(std::string_view name, std::unique_ptr<T> made) {
  T* kept = AssetStore::Current().Adopt(std::move(made));
  Engine::Current().Module<BuiltInSkeletons>().loaded[std::string(name)] = kept;
  return kept;
}

std::optional<nlohmann::json> JsonResource(std::string_view name) {
  std::optional<std::string> text = Resources::LoadText(name);
  if (!text) return std::nullopt;
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // line turns into nullopt along with arrays and plain values.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  return doc;
}

Texture2D* TextureResource(const std::string& name) {
  if (auto* known = Known<Texture2D>(name)) return known;
  std::optional<std::string> bytes = Resources::LoadText(name);
  if (!bytes) return nullptr;
  auto texture = std::make_unique<Texture2D>(name, 0, 0);
  std::string error;
  if (!texture->LoadImage({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, error)) return nullptr;
  return Keep(name, std::move(texture));
}

AtlasAsset* AtlasResource(const std::string& name, std::string& error) {
  if (auto* known = Known<AtlasAsset>(name)) return known;
  std::optional<nlohmann::json> doc = JsonResource(name);
  if (!doc) return nullptr;
  std::unique_ptr<AtlasAsset> atlas = AtlasAsset::Make(name, std::move(*doc), &TextureResource, error);
  return atlas ? Keep(name, std::move(atlas)) : nullptr;
}

}  // namespace

SkeletonDataAsset* LoadBuiltInSkeletonData(std::string_view name) {
  if (auto* known = Known<SkeletonDataAsset>(name)) return known;
  std::optional<nlohmann::json> doc = JsonResource(name);
  if (!doc || !doc->contains("skeleton")) return nullptr;
  std::string error;
  // The atlas callback and Make share one error string, so a reason set while loading an atlas or
  // its texture can reach the log line below.
  std::unique_ptr<SkeletonDataAsset> asset = SkeletonDataAsset::Make(
      std::string(name), *doc, [&error](const std::string& path) { return AtlasResource(path, error); }, error);
  if (!asset) {
    Debug::LogError("Built-in skeleton data \"" + std::string(name) + "\" does not load: " + error);
    return nullptr;
  }
  return Keep(name, std::move(asset));
}

}  // namespace engine

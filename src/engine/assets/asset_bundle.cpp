/*
 * Opens bundles from files or memory and turns their entries into live objects on demand. The
 * synchronous loads end in FromImage, which makes a bundle over a parsed image; the asynchronous
 * ones hand an operation to AssetLoadQueue and return it. Asset loads resolve a path to an entry
 * index and meet in LoadEntry, which first looks for a live object of the wanted type and
 * otherwise converts or decodes one and remembers it. Unload drops the image and those references.
 */
#include "engine/assets/asset_bundle.h"

#include "engine/assets/asset_load_queue.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/file_io.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

void AssetBundleCreateRequest::Complete(AssetBundle* bundle) {
  // Set before Finish, so the operation does not read as finished while its result is still
  // missing.
  bundle_ = bundle;
  Finish();
}

void AssetBundleRequest::Complete(Object* asset) {
  asset_ = asset;
  Finish();
}

// The parameter is moved into image_, so loaded_ is sized from the member, which must stay
// declared before it; each entry starts with one empty reference.
AssetBundle::AssetBundle(std::shared_ptr<const BundleImage> image)
    : Object(image->bundleName()), image_(std::move(image)), loaded_(image_->entries().size()) {}

AssetBundle* AssetBundle::Open(std::vector<uint8_t> bytes, std::string_view source) {
  std::string error;
  std::shared_ptr<const BundleImage> image = BundleImage::Parse(std::move(bytes), error);
  if (!image) {
    Debug::LogError("Failed to load asset bundle " + std::string(source) + ": " + error);
    return nullptr;
  }
  return FromImage(std::move(image));
}

AssetBundle* AssetBundle::FromImage(std::shared_ptr<const BundleImage> image) {
  return image ? NewAsset<AssetBundle>(std::move(image)) : nullptr;
}

AssetBundle* AssetBundle::LoadFromFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!detail::ReadWholeFile(path, BundleLimits::kMaxBundleBytes, bytes, error)) {
    Debug::LogError("Failed to load asset bundle: " + error);
    return nullptr;
  }
  return Open(std::move(bytes), "\"" + path + "\"");
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
  auto op = std::make_shared<AssetBundleCreateRequest>();
  AssetLoadQueue::Current().LoadBundleFile(path, op);
  return op;
}

AssetBundle* AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes) { return Open(std::move(bytes), "from memory"); }

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsync(std::vector<uint8_t> bytes) {
  auto op = std::make_shared<AssetBundleCreateRequest>();
  AssetLoadQueue::Current().LoadBundleMemory(std::move(bytes), op);
  return op;
}

Object* AssetBundle::FindInLoadedBundles(std::string_view path, const AssetType& type) {
  Object* found = nullptr;
  AssetStore::Current().ForEachLive([&](Object& asset) {
    auto* bundle = dynamic_cast<AssetBundle*>(&asset);
    // A bundle that holds the path but cannot give it as this type leaves found null, so the
    // search goes on to the next one.
    if (found == nullptr && bundle != nullptr && bundle->Contains(path)) found = bundle->LoadAsset(path, type);
  });
  return found;
}

bool AssetBundle::Contains(std::string_view path) const { return image_ && image_->Find(path) != nullptr; }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  if (!image_) return names;
  names.reserve(image_->entries().size());
  for (const BundleEntry& e : image_->entries()) names.push_back(e.path);
  return names;
}

Object* AssetBundle::LoadAsset(std::string_view path, const AssetType& type) {
  const BundleEntry* entry = image_ ? image_->Find(path) : nullptr;
  return entry ? LoadEntry(image_->IndexOf(*entry), type) : nullptr;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view path, const AssetType& type) {
  auto op = std::make_shared<AssetBundleRequest>();
  // The path is copied because the caller's view need not last until the later frame.
  AssetLoadQueue::Current().LoadAsset(*this, std::string(path), type, op);
  return op;
}

std::vector<Object*> AssetBundle::LoadAllAssets(const AssetType& type) {
  std::vector<Object*> assets;
  if (!image_) return assets;
  for (size_t i = 0; i < image_->entries().size(); ++i)
    if (Object* asset = LoadEntry(i, type)) assets.push_back(asset);
  return assets;
}

Object* AssetBundle::LoadEntry(size_t index, const AssetType& type) {
  const BundleEntry& entry = image_->entries()[index];
  // An accepted kind is decoded directly even if a conversion exists too; a kind that is neither
  // accepted nor convertible gives none without a log line.
  const bool convert = !type.Accepts(entry.kind) && type.ConvertsFrom(entry.kind);
  if (!type.Accepts(entry.kind) && !convert) return nullptr;
  if (Object* loaded = loaded_[index].get(); loaded && type.Matches(*loaded)) return loaded;
  for (const auto& [i, ref] : loaded_as_other_type_)
    if (i == index && ref && type.Matches(*ref)) return ref.get();

  SiblingLoader loadSibling = [this](std::string_view path, const AssetType& t) { return LoadAsset(path, t); };
  if (convert) {
    // The entry is first loaded in its stored form, then converted. If entry 3 is first loaded
    // this way, loaded_[3] holds the stored object and loaded_as_other_type_ gains (3, made), so
    // later requests for either type find a live object.
    Object* stored = LoadEntry(index, AssetType::Any());
    Object* made = stored ? type.Convert(*stored, entry.path, loadSibling) : nullptr;
    if (made == nullptr || !type.Matches(*made)) return nullptr;
    // References whose object has been destroyed are dropped, so that repeated loads do not pile
    // up dead ones.
    std::erase_if(loaded_as_other_type_, [](const auto& e) { return !e.second; });
    loaded_as_other_type_.emplace_back(index, made);
    return made;
  }
  AssetDecoder decode = FindAssetDecoder(entry.kind);
  std::string error = "no decoder for kind \"" + entry.kind + "\"";
  AssetPayload payload{entry.name, {}, std::move(loadSibling)};
  std::unique_ptr<Object> asset;
  if (decode != nullptr && image_->ReadPayload(entry, payload.bytes, error))
    asset = decode(std::move(payload), type, error);
  if (!asset) {
    Debug::LogError("Asset \"" + entry.path + "\" of bundle \"" + name() + "\" does not load: " + error);
    return nullptr;
  }
  // An entry decoded for a type it cannot give (an abstract data asset type) is no such asset.
  if (!type.Matches(*asset)) return nullptr;
  // Adopted only after the type check, so a mismatch is freed with the unique_ptr and never
  // reaches the store.
  Object* kept = AssetStore::Current().Adopt(std::move(asset));
  // The first live object of an entry takes its slot; a further one of another type goes to the
  // side list, so the slot's object can still be found.
  if (!loaded_[index]) {
    loaded_[index] = kept;
  } else {
    std::erase_if(loaded_as_other_type_, [](const auto& e) { return !e.second; });
    loaded_as_other_type_.emplace_back(index, kept);
  }
  return kept;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (destroyed()) return;
  Engine& engine = Engine::Current();
  if (unloadAllLoadedObjects) {
    for (Ref<Object>& asset : loaded_) engine.DestroyImmediate(asset.get());
    for (auto& [index, asset] : loaded_as_other_type_) engine.DestroyImmediate(asset.get());
  }
  loaded_.clear();
  loaded_as_other_type_.clear();
  image_.reset();
  // Comes last, so no member is touched once the bundle is destroyed.
  engine.DestroyImmediate(this);
}

}  // namespace engine

/*
 * Paths under a bundle's source folder are rewritten to its variant's folder and passed to the
 * bundle loader. The constructor settles the folders once, and later calls only read them.
 * ContainsAsset checks the prefix, converts separators and then rewrites, while loads rewrite the
 * path as given and relative loads join it to srcPath first. The rewriting helpers may return
 * views into reused buffers, so a result lasts only until the next call of the same helper.
 */
#include "resources/game_res/virtual_bundles.h"

#include <stdexcept>

namespace qv {

namespace {

using VariantBundle = CrossAssetBundleGroup::VariantBundle;

// The extension of the bundle name's last path component, without its dot; none without one.
std::optional<std::string> VariantOf(std::string_view bundleName) {
  // Folders are cut off first so that their dots don't count: "v1.2/icons" has no variant, "ui.sd"
  // gives "sd", and "ui." gives none.
  if (const size_t slash = bundleName.find_last_of('/'); slash != std::string_view::npos)
    bundleName.remove_prefix(slash + 1);
  const size_t dot = bundleName.find_last_of('.');
  if (dot == std::string_view::npos || dot + 1 == bundleName.size()) return std::nullopt;
  return std::string(bundleName.substr(dot + 1));
}

bool IsRooted(std::string_view path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
  // A drive ("C:"), as the platform's own path joins treat it.
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

}  // namespace

// The base class is initialized first and takes over the loader, so the bundle name must be read
// from _loader, not from the moved-from parameter.
VariantBundle::VariantBundle(GameResSetting::BundleConfig config, LoaderPtr loader)
    : BasicBundle(std::move(loader)), _config(std::move(config)), _variant(VariantOf(_loader->bundleName())) {
  if (!_variant) {
    _srcPath = _config.srcPath;
    _srcPathWithVariant = _config.srcPath;
    return;
  }
  // Resolved once: the config and the variant never change.
  const std::optional<GameResSetting::BundleVariant> variant = _config.GetVariantConfig(*_variant);
  const std::optional<std::string> folder = _config.GetVariantSrcPath(*_variant);
  if (!variant || !folder) {
    // Construction still succeeds; CheckResolved throws once a path has to be resolved.
    _resolved = false;
    return;
  }
  _srcPath = *folder;
  // With folder "Assets/UI" and variant "sd", a scale of 0.5 gives "Assets/UI@sd" and a scale of 1
  // gives "Assets/UI".
  _srcPathWithVariant = variant->textureScale() == 1.0f ? *folder : *folder + "@" + *_variant;
}

void VariantBundle::CheckResolved() const {
  if (!_resolved)
    throw std::runtime_error("Variant " + *_variant + " of bundle " + _loader->bundleName() +
                             " is not listed in its GameResSetting");
}

const std::string& VariantBundle::srcPath() const {
  CheckResolved();
  return _srcPath;
}

const std::string& VariantBundle::srcPathWithVariant() const {
  CheckResolved();
  return _srcPathWithVariant;
}

// Compares in place, so a refused path costs no copy. Only the path's separators are converted, so
// the config's folder has to be written with "/". An empty folder accepts every path.
bool VariantBundle::UnderSource(std::string_view path) const {
  const std::string& prefix = _config.srcPath;
  if (path.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char c = path[i] == '\\' ? '/' : path[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

std::string_view VariantBundle::Normalized(std::string_view path) const {
  if (path.find('\\') == std::string_view::npos) return path;
  _normalized.assign(path);
  for (char& c : _normalized)
    if (c == '\\') c = '/';
  return _normalized;
}

// The path must not point into _rewritten, which is cleared before the path is copied from.
// Normalized has its own buffer for this reason.
std::string_view VariantBundle::WithVariant(std::string_view path) const {
  CheckResolved();
  const std::string& from = _config.srcPath;
  // An empty source folder has no occurrence to replace.
  if (from.empty() || _srcPathWithVariant == from) return path;
  size_t at = path.find(from);
  if (at == std::string_view::npos) return path;
  _rewritten.clear();
  size_t done = 0;
  while (at != std::string_view::npos) {
    _rewritten.append(path.substr(done, at - done));
    _rewritten.append(_srcPathWithVariant);
    done = at + from.size();
    at = path.find(from, done);
  }
  _rewritten.append(path.substr(done));
  return _rewritten;
}

std::string VariantBundle::Joined(std::string_view relativePath) const {
  // Uses the folder without the "@" suffix because LoadAsset adds it afterwards: if the variant
  // shares the config's "Assets/UI" at scale 0.5, "a.png" becomes "Assets/UI/a.png" and then
  // "Assets/UI@sd/a.png".
  const std::string& folder = srcPath();
  if (IsRooted(relativePath) || folder.empty()) return std::string(relativePath);
  std::string joined = folder;
  if (joined.back() != '/' && joined.back() != '\\') joined.push_back('/');
  joined.append(relativePath);
  return joined;
}

bool VariantBundle::ContainsAsset(std::string_view path) {
  // Testing the prefix first means an unlisted variant answers false for paths outside the folder
  // and throws only for those under it.
  if (!UnderSource(path)) return false;
  return _loader->Contains(WithVariant(Normalized(path)));
}

engine::Object* VariantBundle::LoadAsset(std::string_view path, const engine::AssetType& type) {
  return _loader->LoadAsset(WithVariant(path), type);
}

engine::Object* VariantBundle::LoadAssetRelative(std::string_view relativePath, const engine::AssetType& type) {
  return LoadAsset(Joined(relativePath), type);
}

void VariantBundle::LoadAssetAsync(std::string_view path, const engine::AssetType& type, AssetCallback callback) {
  _loader->LoadAssetAsync(WithVariant(path), type, std::move(callback));
}

void VariantBundle::LoadAssetRelativeAsync(std::string_view relativePath, const engine::AssetType& type,
                                           AssetCallback callback) {
  LoadAssetAsync(Joined(relativePath), type, std::move(callback));
}

}  // namespace qv

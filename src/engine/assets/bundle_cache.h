// The bundle cache of one engine: downloaded bundles kept on disk by bundle name and version
// (a 128-bit hash, or an integer version through Hash128::FromVersion), so that a version once
// downloaded loads without the network. The bundle name of a URL is its last path component.
//
// Layout: <path>/<bundle name>/<32 hex digits>/__data, one bundle file per version, written
// atomically. The default path is <persistent data>/BundleCache; with no persistent-data folder
// and no path set, nothing is cached. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/bundle_format.h"
#include "engine/assets/hash128.h"

namespace engine {

class Engine;

class BundleCache {
 public:
  explicit BundleCache(Engine& engine);

  // The cache of the current engine.
  static BundleCache& Current();

  const std::string& path() const { return path_; }
  void set_path(std::string path) { path_ = std::move(path); }

  // Whether bundles stored from now on keep compressed payloads (as built) or are stored with
  // every payload inflated, which loads faster and suits media that does not compress. On by
  // default.
  bool compressionEnabled() const { return compression_enabled_; }
  void set_compressionEnabled(bool on) { compression_enabled_ = on; }

  // The bundle name of a URL (or of a plain bundle name): the last path component without query
  // or fragment; empty when that is no safe file name ("", ".", "..", control characters).
  static std::string BundleNameOf(std::string_view urlOrName);

  bool IsVersionCached(std::string_view urlOrName, const Hash128& hash) const;
  // Removes one cached version; true when it was there.
  bool ClearCachedVersion(std::string_view bundleName, const Hash128& hash);
  // Removes every cached version of the bundle but `keep`; true when something was removed.
  bool ClearOtherCachedVersions(std::string_view bundleName, const Hash128& keep);

  // The cached version, checked; null when it is not cached. A copy that fails its checks is
  // removed (logged), so the next attempt downloads afresh.
  std::shared_ptr<const BundleImage> Load(std::string_view urlOrName, const Hash128& hash);
  // Stores a downloaded bundle under its URL's bundle name and `hash`, coded by the compression
  // switch. Gives the image as stored, or `image` itself when it could not be stored (logged).
  std::shared_ptr<const BundleImage> Store(std::string_view urlOrName, const Hash128& hash,
                                           std::shared_ptr<const BundleImage> image);

 private:
  // The version's file, or empty when the bundle name is unsafe or the cache is off.
  std::string FileOf(std::string_view urlOrName, const Hash128& hash) const;

  std::string path_;
  bool compression_enabled_ = true;
};

}  // namespace engine

/*
 * Keeps bundle versions as files below the cache path and finds, reads, writes and removes them.
 * FileOf is the gate for these operations: it gives an empty path when there is no cache folder or
 * the name is refused, which then counts as not cached, nothing removed or not stored. Loading
 * parses the file in full before handing out an image, and storing may first rewrite the bundle
 * with its payloads inflated.
 */
#include "engine/assets/bundle_cache.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/assets/file_io.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDataFile = "__data";

// The name becomes one directory below the cache path, hence the refusal of the dot names and the
// backslash. A forward slash is not tested, as BundleNameOf has already cut the name after the
// last one.
bool IsSafeFileName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > BundleLimits::kMaxPathBytes) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f || c == '\\';
  });
}

}  // namespace

BundleCache::BundleCache(Engine& engine) {
  const std::string& persistent = engine.app().persistentDataPath;
  if (!persistent.empty()) path_ = (fs::path(persistent) / "BundleCache").string();
}

BundleCache& BundleCache::Current() { return Engine::Current().Module<BundleCache>(); }

std::string BundleCache::BundleNameOf(std::string_view urlOrName) {
  // The query is cut first, so that a slash inside it is not taken for a path separator:
  // "a/ui.bundle?from=x/y" gives "ui.bundle". A path ending in a slash leaves an empty name, which
  // is refused.
  std::string_view s = urlOrName.substr(0, urlOrName.find_first_of("?#"));
  size_t slash = s.rfind('/');
  if (slash != std::string_view::npos) s = s.substr(slash + 1);
  return IsSafeFileName(s) ? std::string(s) : std::string();
}

std::string BundleCache::FileOf(std::string_view urlOrName, const Hash128& hash) const {
  std::string name = BundleNameOf(urlOrName);
  if (path_.empty() || name.empty()) return {};
  return (fs::path(path_) / name / hash.ToString() / kDataFile).string();
}

bool BundleCache::IsVersionCached(std::string_view urlOrName, const Hash128& hash) const {
  std::string file = FileOf(urlOrName, hash);
  std::error_code ec;
  return !file.empty() && fs::is_regular_file(file, ec);
}

bool BundleCache::ClearCachedVersion(std::string_view bundleName, const Hash128& hash) {
  std::string file = FileOf(bundleName, hash);
  if (file.empty()) return false;
  std::error_code ec;
  // The version's whole folder goes, not just the data file, so no empty hash directory stays
  // behind.
  return fs::remove_all(fs::path(file).parent_path(), ec) > 0;
}

bool BundleCache::ClearOtherCachedVersions(std::string_view bundleName, const Hash128& keep) {
  std::string file = FileOf(bundleName, keep);
  if (file.empty()) return false;
  // The kept version only serves to reach the bundle's folder two levels up; it need not be cached
  // itself.
  const fs::path folder = fs::path(file).parent_path().parent_path();
  const std::string kept = keep.ToString();
  std::error_code ec;
  bool removed = false;
  // A missing folder sets the error code, so the loop does not run and the result is false.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename() == kept) continue;
    std::error_code rc;
    removed |= fs::remove_all(it->path(), rc) > 0;
  }
  return removed;
}

std::shared_ptr<const BundleImage> BundleCache::Load(std::string_view urlOrName, const Hash128& hash) {
  std::string file = FileOf(urlOrName, hash);
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(file, ec)) return nullptr;
  std::vector<uint8_t> bytes;
  std::string error;
  std::shared_ptr<const BundleImage> image;
  if (detail::ReadWholeFile(file, BundleLimits::kMaxBundleBytes, bytes, error))
    image = BundleImage::Parse(std::move(bytes), error);
  // The image is null after a failed read as well as after a failed parse, so both lead to the
  // removal.
  if (!image) {
    Debug::LogWarning("Cached bundle \"" + BundleNameOf(urlOrName) + "\" version " + hash.ToString() +
                      " is damaged and was removed: " + error);
    ClearCachedVersion(urlOrName, hash);
  }
  return image;
}

std::shared_ptr<const BundleImage> BundleCache::Store(std::string_view urlOrName, const Hash128& hash,
                                                      std::shared_ptr<const BundleImage> image) {
  std::string file = FileOf(urlOrName, hash);
  if (!image || file.empty()) return image;
  std::shared_ptr<const BundleImage> stored = image;
  std::string error;
  const bool compressed = std::any_of(image->entries().begin(), image->entries().end(),
                                      [](const BundleEntry& e) { return e.codec != PayloadCodec::Stored; });
  // Recoding is needed only when some payload is compressed and the switch is off; otherwise the
  // bundle's bytes are written as they came.
  if (!compression_enabled_ && compressed) {
    std::vector<uint8_t> plain = RecodeBundle(*image, false, error);
    stored = plain.empty() ? nullptr : BundleImage::Parse(std::move(plain), error);
  }
  // A failed recode and a failed write end alike: the caller gets the image it passed in and can
  // go on using it.
  if (!stored || !detail::WriteFileAtomically(file, stored->bytes(), error)) {
    Debug::LogWarning("Bundle \"" + BundleNameOf(urlOrName) + "\" was not cached: " + error);
    return image;
  }
  return stored;
}

}  // namespace engine

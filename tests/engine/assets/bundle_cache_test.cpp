/*
 * Stores parsed bundles on disk under a bundle name and a version hash, then looks them up, loads
 * them and removes them. The name is taken from the end of the URL, so two URLs that end alike
 * share an entry and the hash tells versions apart. Store returns the image to go on with, which
 * may be coded differently from the one passed in. The tests also look at the files directly to
 * check the layout and to damage a copy.
 */
#include "engine/assets/bundle_cache.h"

#include <gtest/gtest.h>

#include "bundle_fixture.h"
#include "engine/assets/asset_bundle.h"

namespace {

namespace fs = std::filesystem;
using engine::BundleCache;
using engine::BundleImage;
using engine::Hash128;

// Three distinct versions; the third is made from a plain number instead of a hash text.
const Hash128 kV1 = Hash128::Parse("0123456789abcdef0123456789abcdef");
const Hash128 kV2 = Hash128::Parse("fedcba9876543210fedcba9876543210");
const Hash128 kV3 = Hash128::FromVersion(3);
// Nothing is fetched from this address. The cache only derives the name ui.sd from it, leaving out
// the folders and the query.
constexpr const char* kUrl = "http://127.0.0.1:1/cdn/Bundles/ui.sd?t=1";

class BundleCacheTest : public qvtest::EngineTest {
 protected:
  // Builds and parses the sample bundle anew on each call. The builder gives the same bytes each
  // time, so images from separate calls can be compared by their bytes.
  std::shared_ptr<const BundleImage> Image(bool compress = true) {
    std::string error;
    auto image = BundleImage::Parse(qvtest::SampleBundle(compress), error);
    EXPECT_TRUE(image) << error;
    return image;
  }
  BundleCache& cache() { return BundleCache::Current(); }
};

TEST_F(BundleCacheTest, BundleNamesAreTheLastPathComponentOfTheUrl) {
  // The query and fragment are cut off before the last slash is sought, so the slash in "x=1/2"
  // does not count. Dots, backslashes and control characters would be unfit as a folder name, so
  // such URLs yield no name.
  const std::pair<const char*, const char*> cases[] = {
      {"http://h:1/a/b/ui.sd", "ui.sd"},
      {"http://h/a/ui.sd?x=1/2#f", "ui.sd"},
      {"ui", "ui"},
      {"file:///data/bundles/lua", "lua"},
      {"http://h/a/", ""},
      {"http://h/a/..", ""},
      {"http://h/a/.", ""},
      {"http://h/a\\b", ""},
      {"http://h/a/b\tc", ""},
  };
  for (const auto& [url, name] : cases) EXPECT_EQ(BundleCache::BundleNameOf(url), name) << url;
}

TEST_F(BundleCacheTest, StoredVersionsAreCachedByUrlOrNameAndLoadBack) {
  EXPECT_EQ(cache().path(), (fs::path(engine().app().persistentDataPath) / "BundleCache").string());
  EXPECT_FALSE(cache().IsVersionCached(kUrl, kV1));
  auto stored = cache().Store(kUrl, kV1, Image());
  ASSERT_TRUE(stored);
  // The layout on disk is the cache path, then the bundle name, then the version hash, then the
  // data file.
  EXPECT_TRUE(fs::is_regular_file(fs::path(cache().path()) / "ui.sd" / kV1.ToString() / "__data"));
  EXPECT_TRUE(cache().IsVersionCached(kUrl, kV1));
  EXPECT_TRUE(cache().IsVersionCached("http://elsewhere/ui.sd", kV1)) << "the URL's folder does not matter";
  EXPECT_TRUE(cache().IsVersionCached("ui.sd", kV1));
  EXPECT_FALSE(cache().IsVersionCached(kUrl, kV2));
  EXPECT_FALSE(cache().IsVersionCached("ui.hd", kV1));

  auto loaded = cache().Load("ui.sd", kV1);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->bytes(), stored->bytes());
  EXPECT_EQ(cache().Load("ui.sd", kV2), nullptr);
}

TEST_F(BundleCacheTest, VersionsAreRemovedOneAtATimeOrAllButOne) {
  for (const Hash128& v : {kV1, kV2, kV3}) cache().Store(kUrl, v, Image());
  // Has the same version hash as one of the ui.sd copies, which shows that clearing goes by name
  // as well as by version.
  cache().Store("fonts", kV1, Image());

  EXPECT_TRUE(cache().ClearCachedVersion("ui.sd", kV2));
  EXPECT_FALSE(cache().ClearCachedVersion("ui.sd", kV2)) << "already gone";
  EXPECT_TRUE(cache().IsVersionCached(kUrl, kV1));
  EXPECT_TRUE(cache().IsVersionCached(kUrl, kV3));

  // The second version is already gone, so this call removes only the first. The result tells
  // whether anything was removed, which is why repeating the call gives false.
  EXPECT_TRUE(cache().ClearOtherCachedVersions("ui.sd", kV3));
  EXPECT_FALSE(cache().IsVersionCached(kUrl, kV1));
  EXPECT_TRUE(cache().IsVersionCached(kUrl, kV3));
  EXPECT_TRUE(cache().IsVersionCached("fonts", kV1)) << "other bundles are untouched";
  EXPECT_FALSE(cache().ClearOtherCachedVersions("ui.sd", kV3)) << "nothing else left";
  EXPECT_FALSE(cache().ClearOtherCachedVersions("never", kV3));
}

TEST_F(BundleCacheTest, WithCompressionOffBundlesAreStoredInflated) {
  EXPECT_TRUE(cache().compressionEnabled());
  auto packed = cache().Store("packed", kV1, Image());
  // Affects later calls of Store only; the packed copy above was written before the switch and
  // stays as it was.
  cache().set_compressionEnabled(false);
  auto plain = cache().Store("plain", kV1, Image());
  ASSERT_TRUE(packed && plain);
  EXPECT_EQ(packed->bytes(), Image()->bytes()) << "stored as built";
  for (const auto& e : plain->entries()) EXPECT_EQ(e.codec, engine::PayloadCodec::Stored) << e.path;
  EXPECT_GT(fs::file_size(fs::path(cache().path()) / "plain" / kV1.ToString() / "__data"),
            fs::file_size(fs::path(cache().path()) / "packed" / kV1.ToString() / "__data"));
  // Loads the inflated copy back through a bundle, to show that changing the coding left the
  // assets readable.
  engine::AssetBundle* b = engine::AssetBundle::FromImage(cache().Load("plain", kV1));
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b->LoadAsset("Assets/Game/Config/big.txt"), nullptr);
}

TEST_F(BundleCacheTest, ADamagedCopyIsRemovedSoTheNextAttemptDownloadsAfresh) {
  cache().Store(kUrl, kV1, Image());
  const fs::path file = fs::path(cache().path()) / "ui.sd" / kV1.ToString() / "__data";
  std::string bytes = qvtest::ReadFile(file);
  // Cuts off the last 10 bytes. The file still exists under the right name and version, so only
  // reading it can reveal the damage.
  qvtest::WriteFile(file, bytes.substr(0, bytes.size() - 10));
  // This call does the removal, so it has to come before the check that the version is no longer
  // cached.
  EXPECT_EQ(cache().Load(kUrl, kV1), nullptr);
  EXPECT_TRUE(log_.Contains("is damaged and was removed: truncated bundle"));
  EXPECT_FALSE(cache().IsVersionCached(kUrl, kV1));
}

TEST_F(BundleCacheTest, UnsafeNamesAndADisabledCacheStoreNothing) {
  auto image = Image();
  // The URL yields no bundle name, so nothing is written and the caller gets back the very image
  // it passed in.
  EXPECT_EQ(cache().Store("http://h/..", kV1, image), image) << "the download itself is still usable";
  EXPECT_FALSE(cache().IsVersionCached("http://h/..", kV1));
  // Joining ".." to the cache path would have put the version folder beside the cache instead of
  // inside it; this looks in exactly that place.
  EXPECT_FALSE(fs::exists(fs::path(cache().path()).parent_path() / kV1.ToString()));

  const fs::path moved = temp_ / "elsewhere";
  // Later calls use the new folder, and Store creates the folders it needs.
  cache().set_path(moved.string());
  cache().Store(kUrl, kV1, image);
  EXPECT_TRUE(fs::exists(moved / "ui.sd" / kV1.ToString() / "__data"));

  cache().set_path("");
  EXPECT_EQ(cache().Store(kUrl, kV2, image), image);
  EXPECT_FALSE(cache().IsVersionCached(kUrl, kV2));
}

}  // namespace

/*
 * Downloads asset bundles from a loopback server and checks what gets loaded, what the bundle
 * cache keeps and how failures are reported. The fixture builds one bundle and serves it whole,
 * with one bit flipped and cut in half, counting the requests that reach the server. A test sends
 * a request, runs frames until it is done, then looks at the result, the handler's bundle and the
 * cache. The hit count is what tells a load from the cache from a transfer.
 */
#include "engine/web/download_handler_asset_bundle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "engine/assets/bundle_cache.h"
#include "engine/assets/text_asset.h"
#include "engine/web/web_request.h"
#include "tools/content/asset_sources.h"
#include "tools/content/content_builder.h"
#include "web_test.h"

namespace {

using engine::BundleCache;
using engine::DownloadHandlerAssetBundle;
using engine::Hash128;
using engine::WebRequestAssetBundle;
using Result = engine::WebRequest::Result;

const Hash128 kHash = Hash128::Parse("00000000000000000000000000000abc");

std::string BundleBytes() {
  std::vector<engine::BundleAssetSource> assets;
  // A long run of one byte compresses well, which lets the compression test tell an uncompressed
  // copy by its size.
  std::string big(40000, 'q');
  assets.push_back(qvcontent::MakeAsset("Assets/Game/Lua/main.lua.bytes", {'o', 'k'}));
  assets.push_back(qvcontent::MakeAsset("Assets/Game/Lua/big.txt", {big.begin(), big.end()}));
  std::vector<uint8_t> bytes = qvcontent::BuildBundle("lua", std::move(assets));
  return {bytes.begin(), bytes.end()};
}

class AssetBundleDownloadTest : public qvtest::WebTest {
 protected:
  AssetBundleDownloadTest() {
    const std::string good = BundleBytes();
    std::string flipped = good;
    // One bit changes and the length stays, so this copy fails on its checksum and not as a
    // truncated bundle.
    flipped[good.size() / 2] ^= 1;
    files_ = {{"lua", good}, {"flipped", flipped}, {"half", good.substr(0, good.size() / 2)}};
    // The captured name picks the file. The count rises before the lookup, so a 404 counts as a
    // hit too; it is atomic because httplib runs handlers on its own threads.
    server_.routes().Get(R"(/cdn/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
      ++hits_;
      auto it = files_.find(req.matches[1]);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    server_.Start();
  }

  // Hands the request back so that a test can create, send and await it in one expression. A
  // request that does not finish fails the test but is still returned.
  std::shared_ptr<engine::WebRequest> Fetch(std::shared_ptr<engine::WebRequest> request) {
    request->SendWebRequest();
    EXPECT_TRUE(Await(*request));
    return request;
  }
  BundleCache& cache() { return BundleCache::Current(); }

  std::map<std::string, std::string> files_;  // fixed before the server starts
  std::atomic<int> hits_{0};
};

TEST_F(AssetBundleDownloadTest, APlainDownloadLoadsTheBundleAndCachesNothing) {
  auto request = Fetch(WebRequestAssetBundle::GetAssetBundle(server_.Url("/cdn/lua")));
  ASSERT_EQ(request->result(), Result::Success) << request->error();
  engine::AssetBundle* bundle = DownloadHandlerAssetBundle::GetContent(*request);
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->name(), "lua");
  EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("Assets/Game/Lua/main.lua.bytes")->text(), "ok");
  // Without a version the cache is left out altogether: not even its directory is made.
  EXPECT_FALSE(std::filesystem::exists(cache().path()));
}

TEST_F(AssetBundleDownloadTest, AVersionIsDownloadedOnceAndThenLoadsFromTheCache) {
  const std::string url = server_.Url("/cdn/lua");
  auto first = Fetch(WebRequestAssetBundle::GetAssetBundle(url, kHash));
  ASSERT_EQ(first->result(), Result::Success) << first->error();
  EXPECT_EQ(hits_, 1);
  EXPECT_TRUE(cache().IsVersionCached(url, kHash));
  // The cache files a bundle under the last part of its URL, so the full URL and the bare name
  // find the same entry.
  EXPECT_TRUE(cache().IsVersionCached("lua", kHash));
  // The first bundle is unloaded before the same one is loaded again, this time from the cache.
  DownloadHandlerAssetBundle::GetContent(*first)->Unload(true);

  auto second = WebRequestAssetBundle::GetAssetBundle(url, kHash);
  second->SendWebRequest();
  EXPECT_FALSE(second->isDone()) << "a cached load still finishes in a later frame";
  Frames(1);
  ASSERT_TRUE(second->isDone());
  EXPECT_EQ(second->result(), Result::Success);
  EXPECT_EQ(hits_, 1) << "no transfer for a cached version";
  ASSERT_NE(DownloadHandlerAssetBundle::GetContent(*second), nullptr);

  // The number 7 becomes a hash through FromVersion and so differs from kHash. The 0 is the
  // expected checksum and asks for no check.
  auto other = Fetch(WebRequestAssetBundle::GetAssetBundle(url, 7u, 0));
  EXPECT_EQ(other->result(), Result::Success);
  EXPECT_EQ(hits_, 2) << "another version downloads";
  EXPECT_TRUE(cache().IsVersionCached(url, Hash128::FromVersion(7)));
}

TEST_F(AssetBundleDownloadTest, TheCompressionSwitchDecidesHowNewBundlesAreStored) {
  // Set before the download, because the codec is chosen when the bundle is written to the cache.
  cache().set_compressionEnabled(false);
  auto request = Fetch(WebRequestAssetBundle::GetAssetBundle(server_.Url("/cdn/lua"), kHash));
  ASSERT_EQ(request->result(), Result::Success);
  auto stored = cache().Load("lua", kHash);
  ASSERT_TRUE(stored);
  for (const auto& e : stored->entries()) EXPECT_EQ(e.codec, engine::PayloadCodec::Stored) << e.path;
  // The served bundle is compressed, so the same assets stored plainly take more bytes.
  EXPECT_GT(stored->bytes().size(), files_["lua"].size());
}

TEST_F(AssetBundleDownloadTest, BadDownloadsFailAndAreNeverCached) {
  struct Case {
    const char* path;
    uint32_t crc;
    Result result;
    const char* reason;
  };
  // Each row fails for another reason: altered content, missing content, an intact bundle with the
  // wrong expected checksum, and an HTTP error, where no bundle arrives at all.
  const Case cases[] = {
      {"/cdn/flipped", 0, Result::DataProcessingError, "bundle checksum mismatch"},
      {"/cdn/half", 0, Result::DataProcessingError, "truncated bundle"},
      {"/cdn/lua", 12345, Result::DataProcessingError, "does not match the expected 12345"},
      {"/cdn/none", 0, Result::ProtocolError, "404"},
  };
  for (const Case& c : cases) {
    auto request = Fetch(WebRequestAssetBundle::GetAssetBundle(server_.Url(c.path), kHash, c.crc));
    EXPECT_EQ(request->result(), c.result) << c.path;
    EXPECT_NE(request->error().find(c.reason), std::string::npos) << c.path << ": " << request->error();
    EXPECT_EQ(DownloadHandlerAssetBundle::GetContent(*request), nullptr) << c.path;
    EXPECT_FALSE(cache().IsVersionCached(server_.Url(c.path), kHash)) << c.path;
  }
}

TEST_F(AssetBundleDownloadTest, TheRightChecksumPasses) {
  std::string error;
  const std::string& bytes = files_["lua"];
  // The expected checksum is read from the served bundle itself, so the test holds whatever
  // content the builder writes.
  auto image = engine::BundleImage::Parse({bytes.begin(), bytes.end()}, error);
  ASSERT_TRUE(image);
  auto request = Fetch(WebRequestAssetBundle::GetAssetBundle(server_.Url("/cdn/lua"), kHash, image->checksum()));
  EXPECT_EQ(request->result(), Result::Success) << request->error();
}

TEST_F(AssetBundleDownloadTest, ADamagedCachedCopyIsReplacedByADownload) {
  const std::string url = server_.Url("/cdn/lua");
  ASSERT_EQ(Fetch(WebRequestAssetBundle::GetAssetBundle(url, kHash))->result(), Result::Success);
  // Relies on the cache's layout on disk: the bundle name, then the hash, then a file named
  // __data.
  const auto file = std::filesystem::path(cache().path()) / "lua" / kHash.ToString() / "__data";
  qvtest::WriteFile(file, "damaged");

  // The overwritten copy cannot be loaded, so the request drops it and falls back to a transfer,
  // which makes the second hit.
  auto again = Fetch(WebRequestAssetBundle::GetAssetBundle(url, kHash));
  EXPECT_EQ(again->result(), Result::Success) << again->error();
  EXPECT_EQ(hits_, 2);
  EXPECT_TRUE(log_.Contains("is damaged and was removed"));
  EXPECT_EQ(qvtest::ReadFile(file), files_["lua"]) << "the fresh download is cached again";
}

}  // namespace

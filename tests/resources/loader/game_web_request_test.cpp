/*
 * Drives the shared bundle-request cache through its life: sending, sharing, releasing and
 * clearing at shutdown. Cached requests are keyed by URL and hash and counted in cacheTimes, while
 * an uncached one stays out of the map. Transfers mostly go to the stalling route, so they end
 * only when the code under test stops them. One test downloads real bundles instead, to see who
 * owns the result.
 */
#include "resources/game_web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/bundle_cache.h"
#include "engine/web/download_handler_asset_bundle.h"
#include "loader_fixture.h"

namespace {

using qv::GameWebRequest;

class GameWebRequestTest : public qvtest::LoaderTest {
 protected:
  const engine::Hash128 hash_ = engine::Hash128::Parse("0123456789abcdef0123456789abcdef");
  std::string StallUrl() const { return Url("/stall/", "ui"); }
};

TEST_F(GameWebRequestTest, HoldersOfOneUrlAndVersionShareOneRequestUntilTheLastLetsGo) {
  auto first = GameWebRequest::SendAssetBundleWebRequest(StallUrl(), hash_, true);
  auto second = GameWebRequest::SendAssetBundleWebRequest(StallUrl(), hash_, true);
  ASSERT_EQ(first, second);
  EXPECT_EQ(first->cacheTimes, 2);
  EXPECT_EQ(first->url, StallUrl());
  EXPECT_EQ(first->hash, hash_);
  const std::string key = StallUrl() + "_0123456789abcdef0123456789abcdef";
  EXPECT_EQ(GameWebRequest::_requestCache().count(key), 1u);
  EXPECT_EQ(log_.Count("[GameWebRequest Create] [" + key + "]"), 1);

  // The two pointers are the same object, so this takes the shared count from 2 to 1 and leaves
  // the transfer running.
  GameWebRequest::DestroyAssetBundleWebRequest(first.get());
  EXPECT_EQ(second->cacheTimes, 1);
  // Frames have to run here, or a transfer stopped by mistake might not show up as done yet.
  Frames(2);
  EXPECT_FALSE(second->request->isDone()) << "still running for the other holder";

  second->Dispose();
  EXPECT_TRUE(GameWebRequest::_requestCache().empty());
  EXPECT_TRUE(first->request->isDone()) << "the last release stops the transfer";
  EXPECT_TRUE(log_.Contains("[GameWebRequest Dispose] [" + key + "]"));
  auto third = GameWebRequest::SendAssetBundleWebRequest(StallUrl(), hash_, true);
  // The test still holds the first wrapper and through it the old request, so a new request can't
  // land at the same address and make this comparison misleading.
  EXPECT_NE(third->request, first->request) << "a released request is never handed out again";
}

TEST_F(GameWebRequestTest, ABundleNoHolderTookIsUnloadedWithTheLastHold) {
  const qvtest::TestBundle ui = MakeBundle("ui", {{"Assets/Game/ui/a.txt", "a"}});
  const qvtest::TestBundle icons = MakeBundle("icons", {{"Assets/Game/icons/b.txt", "b"}});
  Serve(ui);
  Serve(icons);
  auto downloaded =
      GameWebRequest::SendAssetBundleWebRequest(Url("/cdn/", "ui"), engine::Hash128::Parse(ui.hash), true);
  auto loaded =
      GameWebRequest::SendAssetBundleWebRequest(Url("/cdn/", "icons"), engine::Hash128::Parse(icons.hash), true);
  // Both transfers must finish before their bundles are read. The limit of 2000 rounds keeps a
  // hung download from blocking the run; the assertions below then fail instead.
  for (int i = 0; i < 2000 && !(downloaded->request->isDone() && loaded->request->isDone()); ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // GetContent only looks at the bundle and leaves it with the request, whereas TakeBundle moves
  // ownership to the caller. Both are watched through references that turn false once the bundle
  // is unloaded.
  engine::Ref<engine::AssetBundle> onlyCached(engine::DownloadHandlerAssetBundle::GetContent(*downloaded->request));
  engine::Ref<engine::AssetBundle> owned(loaded->TakeBundle());
  ASSERT_TRUE(onlyCached);
  ASSERT_TRUE(owned);

  downloaded->Dispose();
  loaded->Dispose();
  EXPECT_FALSE(onlyCached) << "a download that only filled the cache leaves no bundle in memory";
  EXPECT_TRUE(owned) << "a taken bundle belongs to its taker";
  EXPECT_TRUE(engine::BundleCache::Current().IsVersionCached(Url("/cdn/", "ui"), engine::Hash128::Parse(ui.hash)));
}

TEST_F(GameWebRequestTest, AnotherVersionOrUrlIsAnotherRequest) {
  auto a = GameWebRequest::SendAssetBundleWebRequest(StallUrl(), hash_, true);
  auto b = GameWebRequest::SendAssetBundleWebRequest(StallUrl(), engine::Hash128::FromVersion(2), true);
  auto c = GameWebRequest::SendAssetBundleWebRequest(Url("/stall/", "other"), hash_, true);
  EXPECT_NE(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(GameWebRequest::_requestCache().size(), 3u);
}

TEST_F(GameWebRequestTest, AnUncachedRequestIsItsOwnAndGoesAtOnce) {
  auto cached = GameWebRequest::SendAssetBundleWebRequest(StallUrl(), hash_, true);
  auto own = GameWebRequest::SendAssetBundleWebRequest(StallUrl(), hash_, false);
  EXPECT_NE(own, cached);
  // A count of 0 marks a request outside the cache, so its first release ends it, without waiting
  // for other holders.
  EXPECT_EQ(own->cacheTimes, 0);
  EXPECT_EQ(log_.Count("[GameWebRequest Create]"), 1);
  GameWebRequest::DestroyAssetBundleWebRequest(own.get());
  EXPECT_TRUE(own->request->isDone()) << "disposed at once";
  EXPECT_EQ(cached->cacheTimes, 1) << "the cached request of the same key is untouched";
  EXPECT_FALSE(cached->request->isDone());

  // Passing null, or a wrapper that never sent anything, must be accepted; reaching the end
  // without a crash is the check.
  GameWebRequest::DestroyAssetBundleWebRequest(nullptr);
  GameWebRequest empty;
  GameWebRequest::DestroyAssetBundleWebRequest(&empty);
}

TEST_F(GameWebRequestTest, DestroyEndsEveryCachedRequestWhateverItsHolders) {
  auto a = GameWebRequest::SendAssetBundleWebRequest(StallUrl(), hash_, true);
  // The returned pointer is dropped on purpose: the count is now 2, and Destroy must still end the
  // request.
  GameWebRequest::SendAssetBundleWebRequest(StallUrl(), hash_, true);
  auto b = GameWebRequest::SendAssetBundleWebRequest(Url("/stall/", "other"), hash_, true);
  GameWebRequest::Destroy();
  EXPECT_TRUE(GameWebRequest::_requestCache().empty());
  EXPECT_TRUE(a->request->isDone());
  EXPECT_TRUE(b->request->isDone());
  GameWebRequest::DestroyAssetBundleWebRequest(a.get());  // a late release is harmless
}

TEST_F(GameWebRequestTest, TheCacheBelongsToItsEngine) {
  GameWebRequest::SendAssetBundleWebRequest(StallUrl(), hash_, true);
  // The old engine must be gone before the next is built. Plain assignment would construct the new
  // one first, and both would exist for a moment.
  engine_.reset();
  engine_ = std::make_unique<engine::Engine>(qvtest::OptionsIn(temp_.path()));
  EXPECT_TRUE(GameWebRequest::_requestCache().empty());
}

}  // namespace

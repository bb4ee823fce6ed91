#include "resources/game_web_request.h"

#include <gtest/gtest.h>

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

  GameWebRequest::DestroyAssetBundleWebRequest(first.get());
  EXPECT_EQ(second->cacheTimes, 1);
  Frames(2);
  EXPECT_FALSE(second->request->isDone()) << "still running for the other holder";

  second->Dispose();
  EXPECT_TRUE(GameWebRequest::_requestCache().empty());
  EXPECT_TRUE(first->request->isDone()) << "the last release stops the transfer";
  EXPECT_TRUE(log_.Contains("[GameWebRequest Dispose] [" + key + "]"));
  auto third = GameWebRequest::SendAssetBundleWebRequest(StallUrl(), hash_, true);
  EXPECT_NE(third->request, first->request) << "a released request is never handed out again";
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
  EXPECT_EQ(own->cacheTimes, 0);
  EXPECT_EQ(log_.Count("[GameWebRequest Create]"), 1);
  GameWebRequest::DestroyAssetBundleWebRequest(own.get());
  EXPECT_TRUE(own->request->isDone()) << "disposed at once";
  EXPECT_EQ(cached->cacheTimes, 1) << "the cached request of the same key is untouched";
  EXPECT_FALSE(cached->request->isDone());

  GameWebRequest::DestroyAssetBundleWebRequest(nullptr);
  GameWebRequest empty;
  GameWebRequest::DestroyAssetBundleWebRequest(&empty);
}

TEST_F(GameWebRequestTest, DestroyEndsEveryCachedRequestWhateverItsHolders) {
  auto a = GameWebRequest::SendAssetBundleWebRequest(StallUrl(), hash_, true);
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
  engine_.reset();
  engine_ = std::make_unique<engine::Engine>(qvtest::OptionsIn(temp_.path()));
  EXPECT_TRUE(GameWebRequest::_requestCache().empty());
}

}  // namespace

// The facade's promises that need real bundles and downloads: sprites put on images (the latest
// request wins, a download that yields no sprite is not fetched again, the localised image
// falls back to the plain one) and the one answer of PlaySpine.
#include <gmock/gmock.h>

#include <string>

#include "anim/spine/spine_fixture.h"
#include "engine/assets/sprite.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/images/image.h"
#include "engine/ui/rect/rect_transform.h"
#include "resources/downloads/game_res_downloader.h"
#include "ui/widgets/go_utils.h"

namespace {

using qv::GOUtils;
using spinetest::Heard;
using testing::ElementsAre;

class GOUtilsFacadeTest : public spinetest::SpineTest {
 protected:
  engine::Image* MakeImage(const std::string& name) {
    // The canvas is made on first use and then shared by the images of a test, so tests that need
    // no image do without one.
    if (canvas_ == nullptr) canvas_ = engine().CreateGameObject("Canvas")->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine().CreateGameObject(name, canvas_->transform());
    go->AddComponent<engine::RectTransform>();
    return go->AddComponent<engine::Image>();
  }
  static std::string Png() {
    const std::vector<uint8_t> png = qvtest::HeroPng();
    return {png.begin(), png.end()};
  }
  // An image without a sprite reads as "none", so a test can compare names without checking for
  // null first.
  static std::string SpriteName(const engine::Image* image) {
    return image->sprite() == nullptr ? "none" : image->sprite()->name();
  }
};

TEST_F(GOUtilsFacadeTest, ALaterSpriteRequestWinsOverAnEarlierOneStillLoading) {
  LoadPackaged(MakeBundle("icons", {{"Assets/Game/ui/icon.png", Png()}, {"Assets/Game/ui/other.png", Png()}}));
  engine::Image* image = MakeImage("Item");
  GOUtils::SetImage(image->gameObject(), "ui/icon", "", "", true);
  // The last argument decides whether the load may finish later. The first request passes true and
  // is still pending when this one passes false and sets its sprite within the call.
  GOUtils::SetImage(image->gameObject(), "ui/other", "", "", false);
  EXPECT_EQ(SpriteName(image), "other");
  // These frames give the overtaken request time to finish. Its result must be dropped and not put
  // over the newer sprite.
  Frames(10);
  EXPECT_EQ(SpriteName(image), "other") << "the recycled item keeps the image asked for last";

  // Now both requests are pending together. The image already shows "other", so only the second
  // request can turn it into "icon", and the extra frames afterwards would expose the first one
  // landing late.
  GOUtils::SetImage(image->gameObject(), "ui/other", "", "", true);
  GOUtils::SetImage(image->gameObject(), "ui/icon", "", "", true);
  ASSERT_TRUE(RunUntil([&] { return SpriteName(image) == "icon"; }));
  Frames(10);
  EXPECT_EQ(SpriteName(image), "icon");
}

TEST_F(GOUtilsFacadeTest, AMissingLocalisedSpriteFallsBackAndAMissingPlainOneWarnsOnce) {
  LoadPackaged(MakeBundle("icons", {{"Assets/Game/ui/icon.png", Png()}}));
  engine::Image* image = MakeImage("Item");
  GOUtils::SetImage(image->gameObject(), "ui/icon", "", "_fr", false);
  EXPECT_EQ(SpriteName(image), "icon");
  // Neither the "_fr" name nor the plain one exists in the bundle. The two failed lookups must add
  // up to a single warning, and the sprite already shown stays in place.
  GOUtils::SetImage(image->gameObject(), "ui/nothing", "", "_fr", true);
  Frames(10);
  EXPECT_EQ(log_.Count("Image Not Found [ui/nothing]"), 1);
  EXPECT_EQ(SpriteName(image), "icon");
}

TEST_F(GOUtilsFacadeTest, ADownloadThatStillYieldsNoSpriteIsFetchedOnceAndWarnsOnce) {
  // The register maps the image to a bundle that arrives without it.
  const qvtest::TestBundle ghost = MakeBundle("ghost", {{"Assets/Game/ui/a.txt", "text"}});
  Serve(ghost);
  // The register promises ghost.png in a bundle that holds only a.txt, so the download itself
  // succeeds and the sprite is still absent.
  Register({{ghost, "Assets/Game/ui/ghost.png"}});
  engine::Image* image = MakeImage("Item");
  GOUtils::SetImage(image->gameObject(), "ui/ghost", "", "", false);
  ASSERT_TRUE(RunUntil([&] { return log_.Contains("Image Not Found [ui/ghost]"); }));
  // A loader that reacted to the absent sprite by downloading again would keep going round. The
  // extra frames give it the chance, and the hit count must stay at 1.
  Frames(20);
  EXPECT_EQ(log_.Count("Image Not Found [ui/ghost]"), 1);
  EXPECT_EQ(Hits("ghost"), 1);
  EXPECT_EQ(SpriteName(image), "none");
}

TEST_F(GOUtilsFacadeTest, PlaySpineAnswersExactlyOnceOnSuccessFailureAndAnAbandonedLoad) {
  Heard noHelper;
  GOUtils::PlaySpine(engine().CreateGameObject("Plain"), "Spine/hero", false, "Idle", 2, noHelper.Callback(), false);
  // An object without a spine helper is answered inside the call, before a frame has run. Matching
  // the whole list also rules out a second answer.
  EXPECT_THAT(noHelper.reports, ElementsAre(false));

  qv::SpineRenderHelper* world = MakeWorld();
  Heard unknown;
  GOUtils::PlaySpine(world->gameObject(), "Spine/hero", false, "Idle", 2, unknown.Callback(), false);
  Frames(5);
  EXPECT_THAT(unknown.reports, ElementsAre(false)) << "not loaded and not on demand";

  // Downloading, then the object goes: the load is dropped and the caller still hears false.
  OnDemand(HeroBundle("hero_bundle"), "/stall/");
  Heard abandoned;
  GOUtils::PlaySpine(world->gameObject(), "Spine/hero", true, "Idle", 2, abandoned.Callback(), false);
  Frames(3);
  EXPECT_TRUE(abandoned.reports.empty());
  // The object goes first and the download is cancelled afterwards, so the load ends with its
  // target already gone. The cancel is needed because the stalled download would not end by itself
  // within the test.
  engine::DestroyImmediate(world->gameObject());
  qv::GameResDownloader::GetOrCreateDownloader(qv::GameSingleAsyncRes::SINGLE_ASYNC_DOWNLOADER)
      ->CancelTask("hero_bundle");
  Frames(5);
  EXPECT_THAT(abandoned.reports, ElementsAre(false));
}

TEST_F(GOUtilsFacadeTest, PlaySpinePlaysTheNamedAnimationOnceTheSkeletonIsSet) {
  LoadPackaged(HeroBundle("spine"));
  qv::SpineRenderHelper* world = MakeWorld();
  Heard loaded;
  GOUtils::PlaySpine(world->gameObject(), "Spine/hero", false, "Idle", 2, loaded.Callback(), false);
  // The bundle is already loaded, so the answer comes within the call and the animation can be
  // checked without running frames.
  EXPECT_THAT(loaded.reports, ElementsAre(true));
  EXPECT_EQ(world->GetCurrentAnimation(), "Idle");

  Heard replayed;
  GOUtils::PlaySpine(world->gameObject(), "", false, "", 0, replayed.Callback(), false);
  EXPECT_THAT(replayed.reports, ElementsAre(true)) << "no asset and no animation still answers true";
}

}  // namespace

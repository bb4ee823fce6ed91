// Loading skeleton assets through the helpers: from the loaded bundles, by downloading their
// on-demand bundle, with the object hidden meanwhile, and every onDone answered exactly once.
#include "anim/spine/spine_helper.h"

#include <gmock/gmock.h>

#include "resources/downloads/game_res_downloader.h"
#include "resources/downloads/game_single_async_res.h"
#include "spine_fixture.h"

namespace spinetest {
namespace {

using ::testing::ElementsAre;

// Drives SetSkeletonAsset and SetSkeletonAssetAsync of the world and UI helpers through loaded,
// downloadable, broken and cancelled bundles. Each test offers a bundle or leaves it out, starts a
// load with a Heard callback, and checks the return value apart from the reports: the return tells
// how the call itself went, the report how the load ended. A download needs frames to run before
// it can end by itself, and the object stays inactive until the load is answered.
class SpineLoadTest : public SpineTest {};

TEST_F(SpineLoadTest, ALoadedAssetSwitchesAtOnceAndNamelessLoadsFail) {
  LoadPackaged(HeroBundle("spine"));
  qv::SpineRenderHelper* world = MakeWorld();
  qv::SpineUIHelper* ui = MakeUI();
  Heard w, u;
  EXPECT_TRUE(world->SetSkeletonAsset("Spine/hero", w.Callback()));
  EXPECT_TRUE(ui->SetSkeletonAsset("Spine/hero", u.Callback()));
  // No frame has run since the calls, so both reports came from inside SetSkeletonAsset.
  EXPECT_THAT(w.reports, ElementsAre(true));
  EXPECT_THAT(u.reports, ElementsAre(true));
  EXPECT_TRUE(world->Animation()->valid());
  EXPECT_TRUE(ui->Animation()->IsValid());
  EXPECT_TRUE(ui->gameObject()->activeSelf());

  // The same name with the same-asset check changes nothing; without it the asset is read again.
  engine::Skeleton* before = world->Animation()->skeleton();
  EXPECT_TRUE(world->SetSkeletonAsset("Spine/hero", w.Callback(), true));
  EXPECT_EQ(world->Animation()->skeleton(), before);
  EXPECT_TRUE(world->SetSkeletonAsset("Spine/hero", w.Callback(), false));
  EXPECT_NE(world->Animation()->skeleton(), before);
  // A load skipped by the same-asset check still reports true, so three calls give three reports.
  EXPECT_THAT(w.reports, ElementsAre(true, true, true));

  // No name and no spineName: false; the world form's asynchronous load says nothing.
  Heard none;
  EXPECT_FALSE(world->SetSkeletonAsset("", none.Callback()));
  EXPECT_FALSE(world->SetSkeletonAssetAsync("", none.Callback()));
  EXPECT_FALSE(ui->SetSkeletonAssetAsync("", none.Callback()));
  // Three calls, two reports: the synchronous world load and the UI form's asynchronous one
  // answer, so a caller of the world form's asynchronous load has to look at its return value.
  EXPECT_THAT(none.reports, ElementsAre(false, false));
}

TEST_F(SpineLoadTest, AnAsynchronousLoadHidesTheObjectAndTheWorldFormShowsItAfterwards) {
  LoadPackaged(HeroBundle("spine"));
  qv::SpineRenderHelper* world = MakeWorld();
  // Starting hidden tells the two forms apart: after the load the world object is active, while
  // the UI object below goes back to inactive.
  world->gameObject()->SetActive(false);
  world->spineName = "Spine/hero";
  Heard heard;
  // The empty name falls back to spineName, and true means only that the load has begun.
  EXPECT_TRUE(world->SetSkeletonAssetAsync("", heard.Callback()));
  EXPECT_TRUE(heard.reports.empty()) << "over frames";
  ASSERT_TRUE(RunUntil([&] { return !heard.reports.empty(); }));
  EXPECT_THAT(heard.reports, ElementsAre(true));
  EXPECT_TRUE(world->gameObject()->activeSelf()) << "shown, although it was hidden before";

  qv::SpineUIHelper* ui = MakeUI();
  ui->gameObject()->SetActive(false);
  Heard uiHeard;
  EXPECT_TRUE(ui->SetSkeletonAssetAsync("Spine/hero", uiHeard.Callback()));
  ASSERT_TRUE(RunUntil([&] { return !uiHeard.reports.empty(); }));
  EXPECT_THAT(uiHeard.reports, ElementsAre(true));
  EXPECT_FALSE(ui->gameObject()->activeSelf()) << "the UI form keeps the state it had";
  EXPECT_TRUE(ui->Animation()->IsValid());
}

TEST_F(SpineLoadTest, AMissingAssetIsDownloadedWhileTheObjectHidesAndThenLoads) {
  OnDemand(HeroBundle("hero_bundle"));
  qv::SpineUIHelper* ui = MakeUI();
  Heard heard;
  // False does not mean failure here: the asset is not there yet, and the callback gives the real
  // outcome once the download is in.
  EXPECT_FALSE(ui->SetSkeletonAsset("Spine/hero", heard.Callback()));
  EXPECT_FALSE(ui->gameObject()->activeSelf()) << "hidden at once";
  EXPECT_TRUE(heard.reports.empty());
  ASSERT_TRUE(RunUntil([&] { return !heard.reports.empty(); }));
  EXPECT_THAT(heard.reports, ElementsAre(true)) << "from the repeated load";
  EXPECT_TRUE(ui->gameObject()->activeSelf());
  EXPECT_TRUE(ui->Animation()->IsValid());
  Frames(5);
  EXPECT_THAT(heard.reports, ElementsAre(true));
}

TEST_F(SpineLoadTest, FailedAndStoppedDownloadsReportFalseOnceAndShowTheObjectAgain) {
  // Not on demand at all, a download that fails, and one that is cancelled while it runs.
  qv::SpineRenderHelper* world = MakeWorld();
  Heard unknown;
  // With no bundle offering the asset there is nothing to wait for, so the report comes within the
  // call and the object is active right after it.
  EXPECT_FALSE(world->SetSkeletonAsset("Spine/hero", unknown.Callback()));
  EXPECT_THAT(unknown.reports, ElementsAre(false));
  EXPECT_TRUE(world->gameObject()->activeSelf());

  const TestBundle hero = HeroBundle("hero_bundle");
  Register({{hero, "Assets/Game/Spine/hero", {Url("/cdn/", "missing")}}});
  Heard failed;
  EXPECT_FALSE(world->SetSkeletonAsset("Spine/hero", failed.Callback()));
  ASSERT_TRUE(RunUntil([&] { return !failed.reports.empty(); }));
  Frames(5);
  EXPECT_THAT(failed.reports, ElementsAre(false));
  EXPECT_TRUE(world->gameObject()->activeSelf());

  // This download does not finish by itself, so it is still running when CancelTask stops it three
  // frames later.
  OnDemand(hero, "/stall/");
  Heard stopped;
  EXPECT_TRUE(world->SetSkeletonAssetAsync("Spine/hero", stopped.Callback()));
  EXPECT_FALSE(world->gameObject()->activeSelf());
  Frames(3);
  EXPECT_TRUE(qv::GameResDownloader::GetOrCreateDownloader(qv::GameSingleAsyncRes::SINGLE_ASYNC_DOWNLOADER)
                  ->CancelTask("hero_bundle"));
  // No frame runs between the cancel and this check: CancelTask itself brings the report and shows
  // the object.
  EXPECT_THAT(stopped.reports, ElementsAre(false)) << "a stop state";
  EXPECT_TRUE(world->gameObject()->activeSelf());
}

TEST_F(SpineLoadTest, ABundleThatArrivesWithoutTheAssetIsFetchedOnceAndFails) {
  OnDemand(HeroBundle("hero_bundle", "Spine", false));
  for (bool async : {false, true}) {
    qv::SpineUIHelper* ui = MakeUI(async ? "Async" : "Sync");
    Heard heard;
    if (async) {
      ui->SetSkeletonAssetAsync("Spine/hero", heard.Callback());
    } else {
      ui->SetSkeletonAsset("Spine/hero", heard.Callback());
    }
    ASSERT_TRUE(RunUntil([&] { return !heard.reports.empty(); })) << async;
    Frames(10);
    EXPECT_THAT(heard.reports, ElementsAre(false)) << async;
    EXPECT_TRUE(ui->gameObject()->activeSelf());
    EXPECT_TRUE(log_.Contains("the downloaded bundle holds no skeleton data Spine/hero.asset"));
    // The bundle is loaded now and no longer on demand: the next load fails at once.
    OnDemand(HeroBundle("other_bundle", "Spine", false));
  }
  // One hit each: once the bundle has arrived without the asset, the repeated load must fail
  // rather than download again.
  EXPECT_EQ(Hits("hero_bundle"), 1);
  EXPECT_EQ(Hits("other_bundle"), 1);
}

TEST_F(SpineLoadTest, OverlappingLoadsLetTheLaterWinAndRestoreTheActiveStateOnce) {
  OnDemand(HeroBundle("hero_bundle"));
  qv::SpineUIHelper* ui = MakeUI();
  int shown = 0;
  Heard first, second;
  EXPECT_FALSE(ui->SetSkeletonAsset("Spine/hero", first.Callback()));
  EXPECT_TRUE(ui->SetSkeletonAssetAsync("Spine/hero", second.Callback()));
  EXPECT_THAT(first.reports, ElementsAre(false)) << "taken over";
  EXPECT_FALSE(ui->gameObject()->activeSelf());
  // The predicate looks at the report first, so the poll that sees the load finished, when the
  // object may be active again, is not counted in shown.
  ASSERT_TRUE(RunUntil([&] {
    if (!second.reports.empty()) return true;
    shown += ui->gameObject()->activeSelf() ? 1 : 0;
    return false;
  }));
  Frames(5);
  EXPECT_THAT(first.reports, ElementsAre(false));
  EXPECT_THAT(second.reports, ElementsAre(true));
  EXPECT_EQ(shown, 0) << "hidden until the later load was done";
  // The later load must bring back the state from before the first one. Had it saved the state it
  // found, inactive, the object would stay hidden.
  EXPECT_TRUE(ui->gameObject()->activeSelf());
}

TEST_F(SpineLoadTest, ADownloadDestroyedWhileItsHelperWaitsEndsTheLoad) {
  OnDemand(HeroBundle("hero_bundle"), "/stall/");
  qv::SpineRenderHelper* world = MakeWorld();
  Heard heard;
  EXPECT_FALSE(world->SetSkeletonAsset("Spine/hero", heard.Callback()));
  Frames(2);
  auto* download = world->GetComponent<qv::GameSingleAsyncRes>();
  ASSERT_NE(download, nullptr);
  engine().DestroyImmediate(download);
  EXPECT_THAT(heard.reports, ElementsAre(false));
  EXPECT_TRUE(world->gameObject()->activeSelf());
  // A helper that goes away first answers its waiting load too.
  Heard orphan;
  qv::SpineRenderHelper* other = MakeWorld("Other");
  EXPECT_FALSE(other->SetSkeletonAsset("Spine/hero", orphan.Callback()));
  // Here the whole object goes, and the report must come during the destruction, since no frame
  // follows.
  engine().DestroyImmediate(other->gameObject());
  EXPECT_THAT(orphan.reports, ElementsAre(false));
}

}  // namespace
}  // namespace spinetest

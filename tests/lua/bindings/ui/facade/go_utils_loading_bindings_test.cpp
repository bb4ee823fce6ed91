// GOUtils from scripts, the families that load: sprites on images (cached, from an atlas, over
// frames, downloaded on demand, with their fallbacks and the latest request winning), on-demand
// downloads, templates, UI groups and the assembly hooks.
#include <gmock/gmock.h>

#include <string>

#include "engine/assets/sprite.h"
#include "engine/ui/images/image.h"
#include "engine/ui/world/renderer.h"
#include "facade_script_test.h"
#include "resources/downloads/game_multi_async_res.h"
#include "resources/downloads/game_single_async_res.h"
#include "services/game_state/game_state.h"
#include "ui/framework/action_selector.h"
#include "ui/framework/register_types.h"
#include "ui/framework/ui_event.h"
#include "ui/framework/ui_group_loader.h"

namespace {

using facadetest::FacadeScriptTest;

// Fixture with one packaged bundle: two plain images, and an atlas image whose sprite list defines
// "star". The item carries an Image and is the script global `obj`. FacadeDownloadsTest inherits
// the same setup, so a change to the packaged names reaches both suites.
class FacadeImagesTest : public FacadeScriptTest {
 protected:
  FacadeImagesTest() {
    // "star" has no image file of its own, so a script that gets it must have gone through
    // atlas.sprites. No "_de" image and no ui/nothing are packed either; the fallback rows depend
    // on their absence.
    LoadPackaged(MakeBundle("icons", {{"Assets/Game/ui/icon.png", Png()},
                                      {"Assets/Game/ui/icon_fr.png", Png()},
                                      {"Assets/Game/ui/atlas.png", Png()},
                                      {"Assets/Game/ui/atlas.sprites", R"({"sprites": [
                                          {"name": "star", "rect": [0, 0, 4, 4]}]})"}}));
    item_ = MakeItem("Item");
    item_->AddComponent<engine::Image>();
    SetGlobal("obj", item_);
    // An Image without a sprite reads as 'none', so every check can compare plain strings instead
    // of handling nil.
    EXPECT_TRUE(Run("function spriteOf(o) local s = o:GetComponent('Image').sprite return s and s.name or 'none' end"));
  }
  // On-demand bundles of one image each, served from `route`.
  std::vector<qvtest::TestBundle> OnDemandImages(const std::vector<std::pair<std::string, std::string>>& bundleAndImage,
                                                 const std::string& route = "/cdn/") {
    // Builds and serves each bundle first, then registers them all in a single call after the
    // loop. The bundles are returned so that a test can ask later whether one has reached the
    // cache.
    std::vector<DownloadTest::OnDemand> bundles;
    std::vector<qvtest::TestBundle> made;
    for (const auto& [bundle, image] : bundleAndImage) {
      made.push_back(MakeBundle(bundle, {{"Assets/Game/" + image, Png()}}));
      Serve(made.back());
      // The route decides how a bundle is delivered: the tests that need a download held half way
      // pass "/trickle/" and control it through trickle_allowed_.
      bundles.push_back({made.back(), "Assets/Game/" + image, {Url(route, bundle)}});
    }
    Register(bundles);
    return made;
  }
  // Asks the loader itself for the sprite, so it turns true only once the image can really be
  // loaded, whatever the item shows at that moment.
  bool Loaded(const std::string& path) { return loader_->LoadRes<engine::Sprite>(path) != nullptr; }

  engine::GameObject* item_ = nullptr;
};

TEST_F(FacadeImagesTest, CachedSpritesFollowThePathRuleAndFallBackToThePlainImage) {
  engine::GameObject* world = engine().CreateGameObject("World");
  world->AddComponent<engine::SpriteRenderer>();
  SetGlobal("world", world);
  // The rows share one item and run in order, so each expected name also depends on the row
  // before. The '_de' row has to replace "star" by "icon"; the empty path and the unknown path
  // after it must then leave "icon" in place. The last row calls SetSprite on an object with an
  // Image but no SpriteRenderer, and its image stays as it was.
  RunTable({
      {"GOUtils.SetImage(obj, 'ui/icon', '', '', false)", "spriteOf(obj)", "icon"},
      {"GOUtils.SetImage(obj, 'ui/icon', '', '_fr', false)", "spriteOf(obj)", "icon_fr"},
      {"GOUtils.SetImage(obj, 'ui/star', '.sprite', '', false)", "spriteOf(obj)", "star"},
      // No localised image and nothing on demand: the plain one at once.
      {"GOUtils.SetImage(obj, 'ui/icon', '.png', '_de', false)", "spriteOf(obj)", "icon"},
      {"GOUtils.SetImage(obj, '', '', '', false)", "spriteOf(obj)", "icon"},
      {"GOUtils.SetImage(obj, 'ui/nothing', '', '_fr', false)", "spriteOf(obj)", "icon"},
      {"bare = GameObject('Bare') GOUtils.SetImage(bare, 'ui/icon', '', '', false)",
       "tostring(bare:GetComponent('Image'))", "nil"},
      {"GOUtils.SetSprite(world, 'ui/star', '.sprite', '', false)", "world:GetComponent('SpriteRenderer').sprite.name",
       "star"},
      {"GOUtils.SetSprite(obj, 'ui/icon_fr', '', '', false)", "spriteOf(obj)", "icon"},
  });
  // The warning names the path without the '_fr' suffix that was asked for.
  EXPECT_EQ(log_.Count("Image Not Found [ui/nothing]"), 1);
  // Counting the bare message as well proves that the other rows are silent: the fallback from
  // '_de', the empty path and the objects without a fitting component log nothing.
  EXPECT_EQ(log_.Count("Image Not Found"), 1);
  // The width is that of the rect [0, 0, 4, 4] in atlas.sprites, not that of the whole atlas
  // image.
  EXPECT_EQ(world->GetComponent<engine::SpriteRenderer>()->sprite()->rect().width, 4) << "cut from the atlas";
}

TEST_F(FacadeImagesTest, AnAsynchronousSetImageArrivesLaterAndANewerCallWinsOverIt) {
  // The item has no sprite yet, so 'none' straight after the call shows that nothing was put
  // before a frame had run.
  ASSERT_TRUE(Run("GOUtils.SetImage(obj, 'ui/icon_fr', '', '', true)"));
  EXPECT_EQ(Eval("spriteOf(obj)"), "none") << "over frames";
  ASSERT_TRUE(RunUntil([&] { return Eval("spriteOf(obj)") == "icon_fr"; }));

  // Both requests are made in one script, before any frame can finish the first. The ten extra
  // frames after "star" appears give the older "icon" request time to arrive late and show itself.
  ASSERT_TRUE(
      Run("GOUtils.SetImage(obj, 'ui/icon', '', '', true) GOUtils.SetImage(obj, 'ui/star', '.sprite', '', true)"));
  ASSERT_TRUE(RunUntil([&] { return Eval("spriteOf(obj)") == "star"; }));
  Frames(10);
  EXPECT_EQ(Eval("spriteOf(obj)"), "star");
}

TEST_F(FacadeImagesTest, AMissingSpriteIsDownloadedOnDemandAndPutOnce) {
  OnDemandImages({{"remote", "ui/remote.png"}});
  // The last argument asks for an immediate load, yet the sprite still has to be awaited because
  // its bundle is not local. No warning may be logged while the download is running.
  ASSERT_TRUE(Run("GOUtils.SetImage(obj, 'ui/remote', '', '', false)"));
  ASSERT_TRUE(RunUntil([&] { return Eval("spriteOf(obj)") == "remote"; }));
  EXPECT_EQ(Hits("remote"), 1);
  EXPECT_FALSE(log_.Contains("Image Not Found"));
}

// A recycled list item: the image it asked for first is still downloading when it asks for
// another; the download's arrival leaves the newer image in place.
TEST_F(FacadeImagesTest, ADownloadArrivingAfterANewerRequestLeavesTheNewerImage) {
  // The two images run the same scenario, late0 with a synchronous SetImage and late1 with an
  // asynchronous one. The trickle route keeps each download unfinished until the test raises the
  // allowance.
  OnDemandImages({{"late_sync", "ui/late0.png"}, {"late_async", "ui/late1.png"}}, "/trickle/");
  for (const int async : {0, 1}) {
    SCOPED_TRACE(async);
    const std::string image = "ui/late" + std::to_string(async);
    ASSERT_TRUE(Run("GOUtils.SetImage(obj, 'ui/icon', '', '', false) GOUtils.SetImage(obj, '" + image + "', '', '', " +
                    (async ? "true" : "false") + ")"));
    // The newer request must come after the download has begun, otherwise the test would not cover
    // a late arrival. The component on the item is the sign that it has.
    ASSERT_TRUE(RunUntil([&] { return item_->GetComponent<qv::GameSingleAsyncRes>() != nullptr; }))
        << "the download has started";
    // This image is packaged and loaded synchronously, so it is in place before the held download
    // is released.
    ASSERT_TRUE(Run("GOUtils.SetImage(obj, 'ui/icon_fr', '', '', false)"));
    trickle_allowed_ = 1 << 20;
    // Waiting until the late image is loadable makes the check below meaningful: the arrival has
    // happened, and five more frames let any callback run.
    ASSERT_TRUE(RunUntil([&] { return Loaded(image + ".png"); }));
    Frames(5);
    EXPECT_EQ(Eval("spriteOf(obj)"), "icon_fr");
    // Sets the allowance to what has been sent so far, so the second pass starts with its download
    // held back again instead of using what is left of the large allowance.
    trickle_allowed_ = trickle_sent_.load();
    // Removed at once, because the second pass waits for this component to appear and would
    // otherwise find the one left from the first pass.
    engine::DestroyImmediate(item_->GetComponent<qv::GameSingleAsyncRes>());
  }
  EXPECT_FALSE(log_.Contains("Image Not Found"));
}

// The register maps the image to a bundle that arrives without it: one download, one warning,
// over frames as at once.
TEST_F(FacadeImagesTest, ADownloadThatYieldsNoSpriteIsFetchedOnceAndWarnsOnce) {
  // The bundle holds only a.txt while the register promises ghost.png, so the download succeeds
  // and the sprite is still missing.
  const qvtest::TestBundle ghost = MakeBundle("ghost", {{"Assets/Game/ui/a.txt", "text"}});
  Serve(ghost);
  Register({{ghost, "Assets/Game/ui/ghost.png"}});
  ASSERT_TRUE(Run("GOUtils.SetImage(obj, 'ui/ghost', '', '', true)"));
  ASSERT_TRUE(RunUntil([&] { return log_.Contains("Image Not Found [ui/ghost]"); }));
  // Twenty more frames would expose a retry, either as a second request for the bundle or as a
  // second warning.
  Frames(20);
  EXPECT_EQ(log_.Count("Image Not Found [ui/ghost]"), 1);
  EXPECT_EQ(Hits("ghost"), 1);
  EXPECT_EQ(Eval("spriteOf(obj)"), "none");
}

class FacadeDownloadsTest : public FacadeImagesTest {};

TEST_F(FacadeDownloadsTest, WithoutOnDemandResourcesStartsFailAtOnceAndNothingIsAdded) {
  // Nothing has been registered here. The single start returns false and calls back with state 3,
  // progress 0.0 and count 0. The multi row expects the very same notes, which means its own
  // callback was not called.
  RunTable({
      {"single = GOUtils.StartDownloadAsyncRes(obj, 'ui/remote.png', function(s, p, n) note(s .. ':' .. p .. ':' .. n) "
       "end)",
       "tostring(single) .. ' ' .. notes()", "false 3:0.0:0"},
      {"multi = GOUtils.StartMultiDownloadAsyncRes(obj, function() note('multi') end, true)",
       "tostring(multi) .. ' ' .. notes()", "false 3:0.0:0"},
      {"GOUtils.SetDownloadAsyncResEvent(obj, once('event'), true) "
       "GOUtils.SetMultiDownloadAsyncResEvent(obj, once('event'), true)",
       "heard('event')", "0"},
  });
  EXPECT_EQ(item_->GetComponent<qv::GameSingleAsyncRes>(), nullptr);
  EXPECT_EQ(item_->GetComponent<qv::GameMultiAsyncRes>(), nullptr);
}

TEST_F(FacadeDownloadsTest, ASingleDownloadReportsOneFinalStateAndItsEventHearsTheRun) {
  OnDemandImages({{"remote", "ui/remote.png"}});
  // The event handler is set before the start so that it hears the whole run. The second row uses
  // another object, so that asking for an unregistered image does not disturb the download on
  // `obj`; it fails with state 3 although a register exists.
  RunTable({
      {"states = {} GOUtils.SetDownloadAsyncResEvent(obj, function(s) note('event ' .. s) end, false) "
       "started = GOUtils.StartDownloadAsyncRes(obj, 'ui/remote.png', function(s) states[#states + 1] = s end)",
       "tostring(started)", "true"},
      {"unknown = {} ok = GOUtils.StartDownloadAsyncRes(GameObject('Other'), 'ui/unknown.png', "
       "function(s) unknown[#unknown + 1] = s end)",
       "tostring(ok) .. ' ' .. table.concat(unknown, ',')", "false 3"},
  });
  ASSERT_TRUE(RunUntil([&] { return Eval("states[#states]") == "2"; }));
  Frames(5);
  // gsub returns the number of replacements as its second value, and select picks it. States such
  // as '1,1,2' give 1, while a repeated success or a success followed by a failure would give 2.
  EXPECT_EQ(Eval("select(2, table.concat(states, ','):gsub('[23]', ''))"), "1") << "one final state";
  EXPECT_THAT(Eval("notes()"), testing::EndsWith("event 2"));
  EXPECT_TRUE(Loaded("ui/remote.png"));
}

TEST_F(FacadeDownloadsTest, AStoppedDownloadForgetsItsCallbackAndTellsTheEvent) {
  const qvtest::TestBundle remote = OnDemandImages({{"remote", "ui/remote.png"}}, "/trickle/").front();
  ASSERT_TRUE(
      Run("GOUtils.SetDownloadAsyncResEvent(obj, function(s) note('event ' .. s) end, true) "
          "GOUtils.StartDownloadAsyncRes(obj, 'ui/remote.png', function(s) note('caller ' .. s) end)"));
  // A few frames let the download get under way while the trickle route keeps it from completing.
  Frames(3);
  ASSERT_TRUE(Run("GOUtils.StopDownloadAsyncRes(obj)"));
  // Releasing the data after the stop shows what stopping means: the bundle still reaches the
  // cache, but its image is not loaded.
  trickle_allowed_ = 1 << 20;
  ASSERT_TRUE(RunUntil([&] { return Cached(remote); })) << "the download goes on";
  Frames(5);
  EXPECT_FALSE(Loaded("ui/remote.png")) << "but nobody loads the bundle";
  // The event handler hears state 4. The caller's function may hear neither the success, 2, nor
  // the failure, 3, even though the data arrived afterwards.
  EXPECT_THAT(Eval("notes()"), testing::HasSubstr("event 4"));
  EXPECT_THAT(Eval("notes()"), testing::Not(testing::HasSubstr("caller 2")));
  EXPECT_THAT(Eval("notes()"), testing::Not(testing::HasSubstr("caller 3")));
}

TEST_F(FacadeDownloadsTest, AMultiDownloadPausesResumesAndEndsWithOneSuccess) {
  OnDemandImages({{"first", "ui/first.png"}, {"second", "ui/second.png"}});
  // The callback keeps only states from 2 upwards, so progress reports do not count and an empty
  // list means that no end was reported.
  RunTable({
      {"finals = {} started = GOUtils.StartMultiDownloadAsyncRes(obj, function(name, s, i, n) "
       "if s >= 2 then finals[#finals + 1] = s end end, false)",
       "tostring(started)", "true"},
  });
  // Paused before any frame has run since the start, so thirty frames would be ample for a report
  // if the pause did not hold.
  ASSERT_TRUE(Run("GOUtils.PauseMultiDownloadAsyncRes(obj, true)"));
  EXPECT_TRUE(item_->GetComponent<qv::GameMultiAsyncRes>()->isPaused());
  Frames(30);
  EXPECT_EQ(Eval("#finals"), "0") << "paused: no next bundle and no report";
  // The new handler is set before resuming, so it cannot miss the end. It appends to the same list
  // as the first callback, so the single '2' expected below means one final report across both
  // functions.
  ASSERT_TRUE(Run(
      "GOUtils.SetMultiDownloadAsyncResEvent(obj, function(name, s) if s >= 2 then finals[#finals + 1] = s end end, "
      "true) GOUtils.PauseMultiDownloadAsyncRes(obj, false)"));
  ASSERT_TRUE(RunUntil([&] { return Eval("#finals") != "0"; }));
  Frames(10);
  EXPECT_EQ(Eval("table.concat(finals, ',')"), "2");
  EXPECT_TRUE(Loaded("ui/first.png"));
  EXPECT_TRUE(Loaded("ui/second.png"));
}

// Fixture for prefabs and UI groups, with a parent object available to scripts as `parent`.
class FacadeAssembliesTest : public FacadeScriptTest {
 protected:
  FacadeAssembliesTest() {
    // group.prefab names its component by the string "UIGroup", so the framework's types are
    // registered before a group is made from it.
    qv::RegisterUIFrameworkTypes();
    qv::GameState::Current().GameRunning = true;
    LoadPackaged(
        MakeBundle("ui", {{"Assets/Game/ui/group.prefab", R"({"name": "Group", "components": [{"type": "UIGroup"}]})"},
                          {"Assets/Game/ui/plain.prefab", R"({"name": "Plain"})"}}));
    parent_ = MakeItem("Parent");
    SetGlobal("parent", parent_);
  }
  qv::UIGroupLoader* MakeLoader(const std::string& name, bool async) {
    engine::GameObject* go = MakeItem(name);
    // The object stays inactive until the prefab name, group name and load mode are set, so the
    // loader never becomes active half configured. "Now" yields a group called "NowGroup", the
    // name the test looks for.
    go->SetActive(false);
    auto* loader = go->AddComponent<qv::UIGroupLoader>();
    loader->groupPrefabName = "ui/group.prefab";
    loader->groupName = name + "Group";
    loader->isAsyncLoad = async;
    go->SetActive(true);
    SetGlobal(name.c_str(), go);
    return loader;
  }
  engine::GameObject* parent_ = nullptr;
};

TEST_F(FacadeAssembliesTest, TemplatesAreMadeAtOnceOrOverFramesWithOneAnswer) {
  // The clone takes its name from the file, plain(Clone), not from the "Plain" inside the prefab.
  // In the last row the missing template has answered nil already, while the existing one needs
  // frames; the third call passes no callback and must cope without it.
  RunTable({
      {"made = GOUtils.InitializePrefab('ui/plain.prefab', parent.transform, false)",
       "made.name .. ' ' .. made.transform.parent.gameObject.name", "plain(Clone) Parent"},
      {"", "tostring(GOUtils.InitializePrefab('ui/none.prefab', nil, false))", "nil"},
      {"GOUtils.InitializePrefabAsync('ui/plain.prefab', parent.transform, true, function(o) note(o.name) end) "
       "GOUtils.InitializePrefabAsync('ui/none.prefab', nil, false, function(o) note(tostring(o)) end) "
       "GOUtils.InitializePrefabAsync('ui/plain.prefab', nil, false, nil)",
       "notes()", "nil"},
  });
  ASSERT_TRUE(RunUntil([&] { return Eval("#calls") == "2"; }));
  Frames(10);
  EXPECT_EQ(Eval("notes()"), "nil,plain(Clone)") << "a template no bundle holds answers at once";
  // One child comes from the synchronous call and one from the asynchronous call with a parent.
  // The third clone was given no parent and does not count.
  EXPECT_EQ(parent_->transform()->childCount(), 2);
}

TEST_F(FacadeAssembliesTest, GroupsLoadOnceAndShowOrHideThroughTheirLoader) {
  qv::UIGroupLoader* now = MakeLoader("Now", false);
  qv::UIGroupLoader* later = MakeLoader("Later", true);
  // The synchronous loader answers within the call. The second row still reads "NowGroup" alone
  // because the asynchronous one needs frames, and an object without a loader does not call back
  // at all.
  RunTable({
      {"GOUtils.LoadUIGroup(Now, function(g) note(g.gameObject.name) end)", "notes()", "NowGroup"},
      {"GOUtils.LoadUIGroup(Later, function(g) note(g.gameObject.name) end)", "notes()", "NowGroup"},
      {"GOUtils.LoadUIGroup(parent, once('no loader')) GOUtils.SetUIGroupActive(parent, true)", "heard('no loader')",
       "0"},
  });
  ASSERT_TRUE(RunUntil([&] { return later->uiGroup() != nullptr; }));
  Frames(5);
  EXPECT_EQ(Eval("notes()"), "NowGroup,LaterGroup");
  ASSERT_NE(now->uiGroup(), nullptr);
  ASSERT_TRUE(Run("GOUtils.SetUIGroupActive(Now, false)"));
  // Hiding and showing are each given thirty frames before the active flag is read.
  Frames(30);
  EXPECT_FALSE(now->uiGroup()->gameObject()->activeSelf());
  ASSERT_TRUE(Run("GOUtils.SetUIGroupActive(Now, true)"));
  Frames(30);
  EXPECT_TRUE(now->uiGroup()->gameObject()->activeSelf());
  // A second load would have put another group under the loader, making two children.
  EXPECT_EQ(now->transform()->childCount(), 1) << "shown again, not loaded again";
}

TEST_F(FacadeAssembliesTest, ActionWaysAndCustomEventsAnswerTheirHooks) {
  auto* selector = parent_->AddComponent<qv::ActionSelector>();
  qv::ActionWay& open = selector->wayList().AddNewActionWay();
  open.name = "Open";
  open.isNeedWaitOrCancel = false;
  int opened = 0;
  open.onStartPlay().AddListener([&opened] { ++opened; });
  parent_->AddComponent<qv::UIEvent>();
  // The handler returns true only for 'tip'. An event answered with true is not passed on again
  // until it is reset, so two 'tip' calls leave one note; 'other' is answered with false and is
  // noted both times. After ResetCustomEvent 'tip' is heard once more, and firing on an object
  // without a UIEvent adds nothing.
  RunTable({
      {"GOUtils.SelectActionSelector(parent, 'Open') GOUtils.SelectActionSelector(parent, 'Nowhere')", "notes()", ""},
      {"GOUtils.SetCustomEvent(parent, function(name) note(name) return name == 'tip' end) "
       "GOUtils.FireCustomEvent(parent, 'tip') GOUtils.FireCustomEvent(parent, 'tip')",
       "notes()", "tip"},
      {"GOUtils.FireCustomEvent(parent, 'other') GOUtils.FireCustomEvent(parent, 'other')", "notes()",
       "tip,other,other"},
      {"GOUtils.ResetCustomEvent(parent, 'tip') GOUtils.FireCustomEvent(parent, 'tip')", "notes()",
       "tip,other,other,tip"},
      {"GOUtils.FireCustomEvent(GameObject('NoEvents'), 'tip')", "notes()", "tip,other,other,tip"},
  });
  // 'Open' played its way once; 'Nowhere' matches no way and started nothing.
  EXPECT_EQ(opened, 1);
}

}  // namespace

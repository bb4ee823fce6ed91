/*
 * Loads assets through the static GameRes facade, which searches the registered groups in order of
 * registration and answers from the first that holds the path. A group must be opened with
 * CreateAsync and its bundles loaded before full-path queries can pass through it. Full paths get
 * the default folder in front, while the form with a bundle key takes the path as given. Answers
 * may be remembered between calls, so several tests change bundles or ask thousands of paths to
 * show that no stale answer comes back.
 */
#include "resources/game_res/game_res.h"

#include <gmock/gmock.h>

#include "engine/assets/json_asset.h"
#include "engine/assets/resources.h"
#include "engine/assets/texture2d.h"
#include "game_res_fixture.h"

namespace qvtest {
namespace {

using qv::GameRes;
using ::testing::HasSubstr;

class GameResFacadeTest : public GameResTest {
 protected:
  // The paths are near-collisions on purpose: each text tells whether the default folder was
  // added. "bare" and "icon", for instance, differ only by the Assets/Game prefix.
  TestBundle ui_ = MakeBundle("ui", {{"Assets/Game/ui/icon.txt", "icon"},
                                     {"x/Assets/Game/y.txt", "inside"},
                                     {"Assets/Game/Assets/Other/z.txt", "prefixed"},
                                     {"Assets/Other/z.txt", "other folder"},
                                     {"ui/icon.txt", "bare"}});
  // Both bundles hold shared.txt, so its text tells which group answered.
  TestBundle a_ = MakeBundle("a", {{"Assets/Game/S/shared.txt", "from A"}});
  TestBundle b_ = MakeBundle("b", {{"Assets/Game/S/shared.txt", "from B"}, {"Assets/Game/S/b.txt", "only B"}});

  // Opens a manifest of the given bundles and loads them all.
  GroupPtr Loaded(const std::string& manifestName, const std::vector<TestBundle>& bundles) {
    PackageManifest(manifestName, bundles);
    GroupPtr group = Open(manifestName);
    // The loading matters: a search that meets an unloaded plain bundle throws, even when a later
    // group holds the path.
    EXPECT_TRUE(group && LoadAll(group)) << manifestName;
    return group;
  }
};

TEST_F(GameResFacadeTest, TheFacadeIsOnePersistentObjectAndTheGroupsOutliveIt) {
  GameRes* facade = GameRes::INSTANCE();
  EXPECT_EQ(facade->gameObject()->name(), "GameResManager");
  EXPECT_EQ(GameRes::INSTANCE(), facade);
  EXPECT_EQ(facade->defaultResFolder, "Assets/Game");
  Loaded("Main", {ui_});

  // Only the facade object goes. The groups are kept elsewhere, so the next Load finds them and
  // creates the object anew.
  GameRes::Destroy();
  EXPECT_EQ(engine().FindByName("GameResManager"), nullptr);
  GameRes::Destroy();  // with no facade object: none is left behind
  EXPECT_EQ(engine().FindByName("GameResManager"), nullptr);
  EXPECT_TRUE(GameRes::ContainsResGroup("Main"));
  EXPECT_EQ(TextOf(GameRes::Load("ui/icon.txt", Text())), "icon");
  EXPECT_NE(engine().FindByName("GameResManager"), nullptr);

  // The requested mode is stored but does not take effect: the actual mode stays Release and
  // loading works as before.
  GameRes::set_loadMode(qv::GameResLoadMode::Direct);
  EXPECT_EQ(GameRes::actualLoadMode(), qv::GameResLoadMode::Release);
  EXPECT_EQ(TextOf(GameRes::Load("ui/icon.txt", Text())), "icon");
}

TEST_F(GameResFacadeTest, AGroupIsRegisteredJustBeforeItsCallbackAndOnlyOnce) {
  PackageManifest("Main", {ui_});
  std::vector<std::string> seen;
  GroupPtr first;
  GameRes::CreateAsync("Main", [&](GroupPtr g) {
    seen.push_back(GameRes::ContainsResGroup("Main") ? "registered" : "not registered");
    first = g;
  });
  // A second open while the first is being set up waits for that very group.
  GroupPtr second;
  // The fallback given here has no influence, since this call receives the group that the first
  // one is already building.
  GameRes::CreateAsync("Main", [&](GroupPtr g) { second = g; }, {"sd"});
  // No frame has run yet, so the group is neither registered nor handed out.
  EXPECT_FALSE(GameRes::ContainsResGroup("Main"));
  EXPECT_EQ(GameRes::GetResGroup("Main"), nullptr);
  ASSERT_TRUE(RunUntil([&] { return first && second; }));
  EXPECT_THAT(seen, ::testing::ElementsAre("registered"));
  EXPECT_EQ(first, second);
  EXPECT_EQ(GameRes::GetResGroup("Main"), first);
  EXPECT_EQ(Errors("GameRes"), 0);

  // Waiting for a group is possible only during its set-up. Once it is registered, opening the
  // same name throws at once.
  EXPECT_EQ(ErrorOf([] { GameRes::CreateAsync("Main", [](GroupPtr) {}); }), "Already Created GameRes : Main");
  EXPECT_THAT(ErrorOf([] { GameRes::CreateAsync("Other", nullptr); }), HasSubstr("onDone is required"));

  // Unregistering unloads the bundles; the name can be opened again.
  GameRes::UnloadResGroup("Main");
  GameRes::UnloadResGroup("Main");  // nothing: not registered
  EXPECT_FALSE(GameRes::ContainsResGroup("Main"));
  // The loader itself stays with the manager after the group is gone; only its bundle has been
  // unloaded.
  EXPECT_FALSE(qv::AssetBundleGroup::GetManager("Main")->GetBundleLoader("ui")->isLoaded());
  EXPECT_TRUE(Open("Main"));
}

TEST_F(GameResFacadeTest, FullPathsGetTheDefaultFolderUnlessTheyNameIt) {
  Loaded("Main", {ui_});
  struct Case {
    const char* path;
    const char* text;
  };
  // "ui/icon.txt" becomes "Assets/Game/ui/icon.txt" and gives "icon", not "bare".
  // "x/Assets/Game/y.txt" has the folder inside it and stays as it is. "Assets/Other/z.txt" lacks
  // the folder, so it becomes "Assets/Game/Assets/Other/z.txt" and gives "prefixed".
  const Case cases[] = {{"ui/icon.txt", "icon"},
                        {"Assets/Game/ui/icon.txt", "icon"},
                        {"x/Assets/Game/y.txt", "inside"},
                        {"Assets/Other/z.txt", "prefixed"},
                        {"nowhere.txt", "<none>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(TextOf(GameRes::Load(c.path, Text())), c.text);
    std::string got;
    GameRes::LoadAsync(c.path, Text(), [&](engine::Object* a) { got = TextOf(a); });
    ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, c.text);
  }
  // Takes effect from the next lookup: "z.txt" now becomes "Assets/Other/z.txt".
  GameRes::INSTANCE()->defaultResFolder = "Assets/Other";
  EXPECT_EQ(TextOf(GameRes::Load("z.txt", Text())), "other folder");
  // The bundle-key form never adds the folder.
  EXPECT_EQ(TextOf(GameRes::Load("ui", "ui/icon.txt", Text())), "bare");
  EXPECT_EQ(TextOf(GameRes::Load("ui", "Assets/Game/ui/icon.txt", Text())), "icon");
  // An unknown bundle key gives null here, whereas the same mistake on a group throws.
  EXPECT_EQ(TextOf(GameRes::Load("nope", "ui/icon.txt", Text())), "<none>");
  EXPECT_THAT(ErrorOf([] { GameRes::LoadAsync("ui/icon.txt", Text(), nullptr); }), HasSubstr("onDone is required"));
}

TEST_F(GameResFacadeTest, TheGroupRegisteredFirstAnswers) {
  Loaded("A", {a_});
  Loaded("B", {b_});
  EXPECT_EQ(TextOf(GameRes::Load("S/shared.txt", Text())), "from A");
  EXPECT_EQ(TextOf(GameRes::Load("S/b.txt", Text())), "only B");
  // A answers also when its load gives none.
  EXPECT_EQ(GameRes::Load("S/shared.txt", engine::AssetType::Of<engine::Texture2D>()), nullptr);
  // The key selects the group that has bundle b, so group A does not get to answer although it
  // comes first and holds the same path.
  EXPECT_EQ(TextOf(GameRes::Load("b", "Assets/Game/S/shared.txt", Text())), "from B");
  int calls = 0;
  GameRes::LoadAsync("S/none.txt", Text(), [&](engine::Object* a) { calls += a == nullptr; });
  EXPECT_EQ(calls, 1) << "a path no group holds is reported within the call";

  // Removes the group from the search order, so the next holder takes over the shared path.
  GameRes::UnloadResGroup("A");
  EXPECT_EQ(GameRes::GetResGroup("A"), nullptr);
  EXPECT_EQ(TextOf(GameRes::Load("S/shared.txt", Text())), "from B");
  // Registered again, A comes after B now.
  GroupPtr again = Open("A");
  ASSERT_TRUE(LoadAll(again));
  EXPECT_EQ(TextOf(GameRes::Load("S/shared.txt", Text())), "from B");
}

TEST_F(GameResFacadeTest, AnswersFollowTheLoadersOfTheGroups) {
  Loaded("A", {a_});
  Loaded("B", {b_});
  // Group A is searched first and passed over. This gives the facade an answer it could remember
  // before A changes below.
  EXPECT_EQ(TextOf(GameRes::Load("S/b.txt", Text())), "only B");
  // Unloaded behind the facade's back: the plain bundle passed over must be loaded again.
  qv::AssetBundleGroup::GetManager("A")->UnloadBundle("a", true);
  EXPECT_EQ(ErrorOf([] { GameRes::Load("S/b.txt", Text()); }), "bundle should be loaded first :a");
  // Loading A's bundle again is enough; nothing has to be told to the facade.
  ASSERT_TRUE(RunUntilDone(GameRes::GetResGroup("A")->LoadBundleAsync("a")));
  EXPECT_EQ(TextOf(GameRes::Load("S/b.txt", Text())), "only B");

  // A loads another copy of its bundle that now holds the path: A answers from then on.
  const TestBundle a2 = MakeBundle("a", {{"Assets/Game/S/b.txt", "A's new copy"}});
  // Takes the place of the packaged bundle a. The loader then has to unload the old one and take
  // the new hash before it loads, so that it opens this copy.
  Package(a2);
  const LoaderPtr& loader = qv::AssetBundleGroup::GetManager("A")->GetBundleLoader("a");
  loader->Unload(true);
  loader->UpdateHash(engine::Hash128::Parse(a2.hash));
  ASSERT_TRUE(RunUntilDone(loader->LoadAsync()));
  EXPECT_EQ(TextOf(GameRes::Load("S/b.txt", Text())), "A's new copy");

  // A path that nobody held is looked for again once a bundle may hold it.
  EXPECT_EQ(GameRes::Load("S/later.txt", Text()), nullptr);
  // Gives B a bundle that holds the path just missed, so a remembered miss would now be wrong.
  const TestBundle b2 = MakeBundle("b", {{"Assets/Game/S/later.txt", "later"}});
  Package(b2);
  const LoaderPtr& bLoader = qv::AssetBundleGroup::GetManager("B")->GetBundleLoader("b");
  bLoader->Unload(true);
  bLoader->UpdateHash(engine::Hash128::Parse(b2.hash));
  ASSERT_TRUE(RunUntilDone(bLoader->LoadAsync()));
  EXPECT_EQ(TextOf(GameRes::Load("S/later.txt", Text())), "later");

  // The bundle itself unloaded, past its loader: the search asks the loader again, which throws.
  bLoader->raw()->Unload(true);
  EXPECT_EQ(ErrorOf([] { GameRes::Load("S/later.txt", Text()); }), "bundle should be loaded first :b");
}

TEST_F(GameResFacadeTest, PathsAskedAgainGetTheirOwnAnswersHoweverManyWereAsked) {
  // More paths than the facade remembers answers for, so that later ones take earlier slots.
  constexpr int kPaths = 3000;
  // Only even numbers become assets, 1500 of the 3000 paths, so hits and misses alternate and both
  // kinds of answer get remembered or displaced.
  std::vector<std::pair<std::string, std::string>> assets;
  for (int i = 0; i < kPaths; i += 2)
    assets.emplace_back("Assets/Game/many/" + std::to_string(i) + ".txt", std::to_string(i));
  Loaded("Many", {MakeBundle("many", assets)});
  for (int round = 0; round < 2; ++round) {
    for (int k = 0; k < kPaths; ++k) {
      // 7 and 3000 have no common factor, so the second round also asks each path exactly once, in
      // another order: k = 1 gives 7, and k = 429 gives 3003 % 3000 = 3.
      const int i = round == 0 ? k : (k * 7) % kPaths;  // the second round asks in another order
      const std::string path = "many/" + std::to_string(i) + ".txt";
      if (i % 2 == 0) {
        ASSERT_EQ(TextOf(GameRes::Load(path, Text())), std::to_string(i)) << path;
      } else {
        ASSERT_EQ(GameRes::Load(path, Text()), nullptr) << path << " is held by no group";
      }
    }
  }
}

TEST_F(GameResFacadeTest, VariantGroupsAnswerOnlyForTheirSourceFolder) {
  const std::string setting = R"({"assetBundlePaths": [{"srcPath": "Assets/Game/UI", "outputName": "ui",
      "_variants": [{"_srcPath": "", "_variant": "sd", "_textureScale": 0.5}]}]})";
  const TestBundle sd = MakeBundle("ui.sd", {{"Assets/Game/UI@sd/icon.txt", "sd icon"}});
  // The only bundle is the sd variant, opened here without being loaded so that the errors below
  // can be seen.
  PackageManifest("Skin", {sd, SettingBundle("Skin", setting)});
  GroupPtr skin = Open("Skin", {"sd"});
  ASSERT_TRUE(skin);
  Loaded("B", {b_});
  // Paths outside the variant's folder pass it by, loaded or not.
  EXPECT_EQ(TextOf(GameRes::Load("S/b.txt", Text())), "only B");
  // This path lies in the variant's source folder, so the group does answer for it. The error
  // names the real bundle ui.sd, not the key ui.
  EXPECT_EQ(ErrorOf([] { GameRes::Load("UI/icon.txt", Text()); }), "bundle should be loaded first :ui.sd");
  // The key form finds the bundle by its key and fails one step later, hence the other message.
  EXPECT_EQ(ErrorOf([] { GameRes::Load("ui", "icon.txt", Text()); }), "AssetBundle has not been loaded : ui.sd");
  ASSERT_TRUE(LoadAll(skin));
  EXPECT_EQ(TextOf(GameRes::Load("UI/icon.txt", Text())), "sd icon");
  EXPECT_EQ(TextOf(GameRes::Load("ui", "icon.txt", Text())), "sd icon");
  EXPECT_EQ(TextOf(GameRes::Load("S/b.txt", Text())), "only B");
}

TEST_F(GameResFacadeTest, RoutinesAndBuiltInResourcesRunOnTheFacade) {
  int steps = 0;
  // The coroutine reaches steps through the lambda's captures, so the lambda object must stay
  // alive until the routine is done. A temporary lambda would be gone by the second step.
  auto routine = [&]() -> engine::Routine {
    ++steps;
    co_await engine::NextFrame{};
    ++steps;
  };
  engine::Routine handle = GameRes::RunCoroutine(routine());
  // The routine runs up to its first co_await inside RunCoroutine, before any frame.
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(handle.running());
  Frames(2);
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(handle.done());

  engine::Resources::Register("conf", R"({"a": 1})");
  engine::Object* got = nullptr;
  int calls = 0;
  // The callback comes within the call, and the registered text arrives already as a JsonAsset.
  GameRes::INSTANCE()->LoadResourcesAysnc("conf", [&](engine::Object* a) {
    ++calls;
    got = a;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_NE(dynamic_cast<engine::JsonAsset*>(got), nullptr);
  // A missing name is also reported within the call, with null, so calls goes from 1 to 2.
  GameRes::INSTANCE()->LoadResourcesAysnc("missing", [&](engine::Object* a) { calls += a == nullptr ? 1 : 0; });
  EXPECT_EQ(calls, 2);
  // A null callback is accepted here, unlike in LoadAsync, which throws for it.
  EXPECT_NO_THROW(GameRes::INSTANCE()->LoadResourcesAysnc("conf", nullptr));
}

}  // namespace
}  // namespace qvtest

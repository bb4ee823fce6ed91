/*
 * Checks how the loader turns a path and an asset type into an asset from the bundles it holds.
 * The fixture loads three bundles into the group "Main" and then one into "LuaPlugins", and the
 * lookups run against that order. One path is present in three of the bundles with different text,
 * so the text returned tells which bundle answered. Further tests cover narrowed searches, loads
 * that finish over later frames, and built-in resources.
 */
#include "resources/game_res_loader.h"

#include <gtest/gtest.h>

#include "engine/assets/json_asset.h"
#include "engine/assets/text_asset.h"
#include "engine/core/template.h"
#include "loader_fixture.h"

namespace {

using qv::GameResLoader;
using qvtest::TestBundle;

class LoadResTest : public qvtest::LoaderTest {
 protected:
  // The load order is part of the fixture: ui, art and shared enter "Main" before lua opens
  // "LuaPlugins", and the search-order test depends on it. The checks are EXPECT because ASSERT
  // returns from the function, which a constructor does not allow.
  LoadResTest() {
    for (const TestBundle* b : {&ui_, &art_, &shared_, &lua_}) Package(*b);
    EXPECT_TRUE(LoadFromPackage(ui_).ok);
    EXPECT_TRUE(LoadFromPackage(art_).ok);
    EXPECT_TRUE(LoadFromPackage(shared_).ok);
    EXPECT_TRUE(LoadFromPackage(lua_, "LuaPlugins").ok);
  }
  std::string TextOf(engine::Object* asset) {
    auto* text = dynamic_cast<engine::TextAsset*>(asset);
    return text ? std::string(text->text()) : "<none>";
  }

  // Assets/Game/common.txt is repeated in the shared and lua bundles, each time with a text naming
  // its bundle.
  const TestBundle ui_ = MakeBundle("ui", {{"Assets/Game/ui/main.prefab", R"({"name": "Main"})"},
                                           {"Assets/Game/ui/label.txt", "ui label"},
                                           {"Assets/Game/common.txt", "from ui"}});
  const TestBundle art_ = MakeBundle(
      "art", {{"Assets/Art/ui/main.prefab", R"({"name": "ArtMain"})"}, {"Packages/Assets/x.txt", "package x"}});
  const TestBundle shared_ = MakeBundle("shared", {{"Assets/Game/common.txt", "from shared"}});
  const TestBundle lua_ =
      MakeBundle("lua", {{"Assets/Game/common.txt", "from lua"}, {"Assets/Game/lua/main.lua.bytes", "x"}});
};

TEST_F(LoadResTest, ShortPathsAreLookedUpUnderTheDefaultFolder) {
  // The short path becomes Assets/Game/ui/main and matches main.prefab although the extension is
  // left out.
  auto* main = loader_->LoadRes<engine::Template>("ui/main");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->root()["name"], "Main");
  // Comparing pointers shows that the full path reaches the very same object, not a second copy.
  EXPECT_EQ(loader_->LoadRes("Assets/Game/ui/main.prefab", engine::AssetType::Of<engine::Template>()), main);

  // The prefix is read at each lookup, so the same short path now leads to
  // Assets/Art/ui/main.prefab in the art bundle.
  loader_->defaultResFolder = "Assets/Art";
  auto* art = loader_->LoadRes<engine::Template>("ui/main");
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->root()["name"], "ArtMain");
  EXPECT_EQ(TextOf(loader_->LoadRes("Packages/Assets/x.txt", engine::AssetType::Any())), "package x")
      << "a path holding \"Assets/\" is not prefixed";
}

TEST_F(LoadResTest, MissingPathsAndOtherKindsGiveNone) {
  EXPECT_EQ(loader_->LoadRes("ui/nothing", engine::AssetType::Any()), nullptr);
  EXPECT_EQ(loader_->LoadRes("", engine::AssetType::Any()), nullptr);
  EXPECT_EQ(loader_->LoadRes<engine::TextAsset>("ui/main"), nullptr) << "a template is no text asset";
  EXPECT_EQ(loader_->LoadRes<engine::Template>("ui/label.txt"), nullptr);
  EXPECT_EQ(loader_->LoadRes<engine::JsonAsset>("ui/main"), nullptr);
  EXPECT_FALSE(log_.Contains("Error")) << "a missing asset is no error";
}

TEST_F(LoadResTest, ThePathFoundFirstInGroupAndEntryOrderWins) {
  EXPECT_EQ(TextOf(loader_->LoadRes("common.txt", engine::AssetType::Any())), "from ui");
  // With ui gone, shared is the next bundle in "Main" that holds the path; art comes earlier but
  // lacks it.
  loader_->UnLoadAssetBundle("ui", "Main", true);
  EXPECT_EQ(TextOf(loader_->LoadRes("common.txt", engine::AssetType::Any())), "from shared");
  loader_->UnLoadAssetBundleGroup("Main");
  EXPECT_EQ(TextOf(loader_->LoadRes("common.txt", engine::AssetType::Any())), "from lua");
  // The emptied group keeps its place ahead of "LuaPlugins". Had it been added again at the end,
  // the lua text would still win.
  ASSERT_TRUE(LoadFromPackage(ui_).ok);  // "Main" still comes first
  EXPECT_EQ(TextOf(loader_->LoadRes("common.txt", engine::AssetType::Any())), "from ui");
  loader_->UnLoadAllAssetBundles();
  EXPECT_EQ(loader_->LoadRes("common.txt", engine::AssetType::Any()), nullptr);
}

TEST_F(LoadResTest, SearchesCanBeNarrowedToAGroupOrABundle) {
  EXPECT_EQ(loader_->GetResAssetBundle("common.txt"), loader_->GetAssetBundle("ui", "Main"));
  EXPECT_EQ(loader_->GetResAssetBundle("common.txt", "LuaPlugins"), loader_->GetAssetBundle("lua", "LuaPlugins"));
  // Naming the bundle skips ui, which would otherwise answer first.
  EXPECT_EQ(loader_->GetResAssetBundle("common.txt", "", "shared"), loader_->GetAssetBundle("shared", "Main"));
  EXPECT_TRUE(loader_->ContainsRes("ui/label.txt"));
  EXPECT_TRUE(loader_->ContainsRes("ui/label.txt", "Main", "ui"));
  EXPECT_FALSE(loader_->ContainsRes("ui/label.txt", "LuaPlugins"));
  EXPECT_FALSE(loader_->ContainsRes("ui/label.txt", "", "art"));
  EXPECT_FALSE(loader_->ContainsRes("ui/label.txt", "Nope"));
  // The file lives only in the "LuaPlugins" bundle, so a search limited to "Main" misses it. The
  // unrestricted search below finds it with just the last extension dropped: main.lua stands for
  // main.lua.bytes.
  EXPECT_FALSE(loader_->ContainsRes("lua/main.lua.bytes", "Main"));
  EXPECT_TRUE(loader_->ContainsRes("lua/main.lua"));
}

TEST_F(LoadResTest, AsynchronousLoadsReportNoneAtOnceOrTheAssetLater) {
  int calls = 0;
  // A non-null marker that is never dereferenced. It lets the first check tell a callback that
  // reported null from a result nobody wrote.
  engine::Object* result = reinterpret_cast<engine::Object*>(1);
  auto capture = [&](engine::Object* asset) {
    ++calls;
    result = asset;
  };
  // A path that no bundle holds is answered inside the call, before any frame runs.
  loader_->LoadResAsync("ui/nothing", engine::AssetType::Any(), capture);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(result, nullptr);

  loader_->LoadResAsync("ui/label.txt", engine::AssetType::Any(), capture);
  EXPECT_EQ(calls, 1) << "a held path loads over frames";
  ASSERT_TRUE(RunUntil([&] { return calls == 2; }));
  EXPECT_EQ(TextOf(result), "ui label");

  // The path exists, so this request passes the first lookup and the wrong type is only reported
  // after frames have run.
  loader_->LoadResAsync("ui/label.txt", engine::AssetType::Of<engine::Template>(), capture);
  ASSERT_TRUE(RunUntil([&] { return calls == 3; }));
  EXPECT_EQ(result, nullptr) << "another kind gives none";

  // The unload comes between the request and its completion. The callback must still arrive
  // exactly once, carrying null, since callers may be waiting for it.
  loader_->LoadResAsync("ui/label.txt", engine::AssetType::Any(), capture);
  loader_->UnLoadAssetBundle("ui", "Main", true);
  ASSERT_TRUE(RunUntil([&] { return calls == 4; }));
  EXPECT_EQ(result, nullptr) << "the bundle went before the load finished";
}

TEST_F(LoadResTest, BuiltInResourcesLoadWithOrWithoutACallback) {
  engine::Resources::Register("gameConfig", R"({"speed": 3})");
  engine::Object* result = nullptr;
  int calls = 0;
  loader_->LoadResourcesAysnc("gameConfig", [&](engine::Object* asset) {
    ++calls;
    result = asset;
  });
  EXPECT_EQ(calls, 1) << "the first check finds it loaded";
  auto* json = dynamic_cast<engine::JsonAsset*>(result);
  ASSERT_NE(json, nullptr);
  EXPECT_EQ(json->document()["speed"], 3);

  // A null callback must be tolerated. It adds nothing to the counter, so the count of 2 below
  // comes from the missing name alone.
  loader_->LoadResourcesAysnc("gameConfig", nullptr);
  loader_->LoadResourcesAysnc("missing", [&](engine::Object* asset) {
    ++calls;
    result = asset;
  });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(result, nullptr);
}

}  // namespace

/*
 * Checks how a bundle wrapper, built from a folder config and a loader, turns project paths into
 * paths inside a variant bundle, and how it answers queries with them. The extension of the
 * bundle's name picks the variant, the variant picks the folder and its suffix, and the rewritten
 * path is what the loaded bundle is asked for. The path tests need only an unloaded loader, while
 * the query tests first package a bundle and run its load to the end. The last test sets a plain
 * bundle against this, which passes paths on unchanged.
 */
#include "resources/game_res/virtual_bundles.h"

#include <gmock/gmock.h>

#include "game_res_fixture.h"

namespace qvtest {
namespace {

using ::testing::HasSubstr;
using Config = qv::GameResSetting::BundleConfig;
using Variant = qv::GameResSetting::BundleVariant;
using VariantBundle = qv::CrossAssetBundleGroup::VariantBundle;
using BasicBundle = qv::CrossAssetBundleGroup::BasicBundle;

// Covers both kinds of variant: with an empty first field it shares the config's srcPath, with a
// folder there it uses that folder instead. Both kinds appear with a scale of 1 and with another
// scale, because the scale decides whether the "@" suffix is added.
Config UiConfig() {
  Config config;
  config.srcPath = "Assets/Game/UI";
  config.outputName = "ui";
  config._variants = std::vector<Variant>{{"", "sd", 0.5f},
                                          {"", "hd", 1.0f},
                                          {"", "xl", 2.0f},
                                          {"Assets/Game/UIBig", "big", 0.5f},
                                          {"Assets/Game/UIPad", "pad", 1.0f}};
  return config;
}

class VariantBundleTest : public GameResTest {
 protected:
  // Gives a loader that has not loaded anything yet. That is enough for tests that only compute
  // paths, so no bundle of this name has to be packaged for them.
  static LoaderPtr Loader(const std::string& name) {
    return std::make_shared<qv::AssetBundleLoader>(name, -1, std::vector<std::string>());
  }
  // Package has to come before LoadAsync, which needs the packaged file. A failed load is reported
  // but does not stop the test, since gtest's ASSERT macros cannot be used in a function that
  // returns a value.
  LoaderPtr Loaded(const TestBundle& b) {
    Package(b);
    LoaderPtr loader = Loader(b.name);
    EXPECT_TRUE(RunUntilDone(loader->LoadAsync()));
    EXPECT_TRUE(loader->isLoaded());
    return loader;
  }
};

// Runs without loading anything, as the variant and the paths follow from the name and the config
// alone. For "ui.sd" the scale 0.5 gives the folder "Assets/Game/UI@sd", and that text then takes
// the place of "Assets/Game/UI" in the input path.
TEST_F(VariantBundleTest, TheVariantDecidesTheSourceFolderAndTheSuffix) {
  struct Case {
    const char* bundle;
    const char* variant;  // "" for none
    const char* srcPath;
    const char* srcPathWithVariant;
    // Written as a caller would write it: rows inside the source folder name the config's srcPath,
    // even when the variant keeps its files in a folder of its own.
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      // A scale other than exactly 1 marks the folder with "@" and the variant.
      {"ui.sd", "sd", "Assets/Game/UI", "Assets/Game/UI@sd", "Assets/Game/UI/icon.png", "Assets/Game/UI@sd/icon.png"},
      {"ui.xl", "xl", "Assets/Game/UI", "Assets/Game/UI@xl", "Assets/Game/UI/icon.png", "Assets/Game/UI@xl/icon.png"},
      {"ui.hd", "hd", "Assets/Game/UI", "Assets/Game/UI", "Assets/Game/UI/icon.png", "Assets/Game/UI/icon.png"},
      // A sibling folder that begins with the source folder's text is rewritten too.
      {"ui.sd", "sd", "Assets/Game/UI", "Assets/Game/UI@sd", "Assets/Game/UI2/x.png", "Assets/Game/UI@sd2/x.png"},
      // Every occurrence is replaced.
      {"ui.sd", "sd", "Assets/Game/UI", "Assets/Game/UI@sd", "Assets/Game/UI/Assets/Game/UI/a",
       "Assets/Game/UI@sd/Assets/Game/UI@sd/a"},
      // A variant with a folder of its own.
      {"ui.big", "big", "Assets/Game/UIBig", "Assets/Game/UIBig@big", "Assets/Game/UI/a.png",
       "Assets/Game/UIBig@big/a.png"},
      {"ui.pad", "pad", "Assets/Game/UIPad", "Assets/Game/UIPad", "Assets/Game/UI/a.png", "Assets/Game/UIPad/a.png"},
      // Folders in the bundle name do not count; a name without an extension has no variant.
      {"pack/ui.sd", "sd", "Assets/Game/UI", "Assets/Game/UI@sd", "Assets/Game/UI/a", "Assets/Game/UI@sd/a"},
      {"ui", "", "Assets/Game/UI", "Assets/Game/UI", "Assets/Game/UI/a", "Assets/Game/UI/a"},
      {"ui.", "", "Assets/Game/UI", "Assets/Game/UI", "Assets/Game/UI/a", "Assets/Game/UI/a"},
      // Paths outside the folder are left alone.
      {"ui.sd", "sd", "Assets/Game/UI", "Assets/Game/UI@sd", "Assets/Game/Maps/m.txt", "Assets/Game/Maps/m.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bundle) + " " + c.in);
    VariantBundle bundle(UiConfig(), Loader(c.bundle));
    // value_or folds an empty optional into the "" of the table, so the rows "ui" and "ui." do not
    // tell "no variant" from an empty variant name.
    EXPECT_EQ(bundle.activeVariant().value_or(""), c.variant);
    EXPECT_EQ(bundle.srcPath(), c.srcPath);
    EXPECT_EQ(bundle.srcPathWithVariant(), c.srcPathWithVariant);
    EXPECT_EQ(bundle.GetPathWithVariant(c.in), c.out);
  }
}

// Tries three mismatches: a name that differs only in case, a name that is in no entry, and a
// config with no variant list at all. The error comes on use and not from the constructor, so a
// wrapper with a wrong variant can exist until someone asks it for a path.
TEST_F(VariantBundleTest, AVariantTheConfigDoesNotListCannotResolvePaths) {
  Config bare = UiConfig();
  bare._variants.reset();
  const std::pair<Config, std::string> cases[] = {{UiConfig(), "ui.SD"}, {UiConfig(), "ui.ld"}, {bare, "ui.sd"}};
  for (const auto& [config, name] : cases) {
    SCOPED_TRACE(name);
    VariantBundle bundle(config, Loader(name));
    EXPECT_THAT(ErrorOf([&] { (void)bundle.srcPath(); }), HasSubstr("is not listed in its GameResSetting"));
    EXPECT_THAT(ErrorOf([&] { (void)bundle.srcPathWithVariant(); }), HasSubstr("is not listed"));
    EXPECT_THAT(ErrorOf([&] { bundle.LoadAsset("Assets/Game/UI/a.txt", Text()); }), HasSubstr("is not listed"));
    EXPECT_THAT(ErrorOf([&] { bundle.LoadAssetRelative("a.txt", Text()); }), HasSubstr("is not listed"));
    EXPECT_THAT(ErrorOf([&] { bundle.ContainsAsset("Assets/Game/UI/a.txt"); }), HasSubstr("is not listed"));
    // Outside its folder the bundle answers without resolving anything.
    EXPECT_FALSE(bundle.ContainsAsset("Assets/Game/Maps/a.txt"));
    // SourceFolder works even with an unlisted variant because it gives the config's own srcPath,
    // not the resolved folder. The ASSERT protects the dereference that follows.
    ASSERT_NE(bundle.SourceFolder(), nullptr);
    EXPECT_EQ(*bundle.SourceFolder(), "Assets/Game/UI") << "what the full-path index files it under";
  }
}

// The bundle stores its assets under rewritten paths, so a hit proves that the wrapper rewrote the
// path before asking. "Assets/Game/UI2/x.txt" becomes "Assets/Game/UI@sd2/x.txt", which is why the
// sibling's file is found.
TEST_F(VariantBundleTest, QueriesGoToTheVariantFolderOfTheLoadedBundle) {
  const TestBundle sd =
      MakeBundle("ui.sd", {{"Assets/Game/UI@sd/icon.txt", "sd icon"}, {"Assets/Game/UI@sd2/x.txt", "sibling"}});
  VariantBundle bundle(UiConfig(), Loaded(sd));
  EXPECT_TRUE(bundle.isLoaded());
  EXPECT_TRUE(bundle.ContainsAsset("Assets/Game/UI/icon.txt"));
  EXPECT_TRUE(bundle.ContainsAsset("Assets/Game/UI2/x.txt"));
  EXPECT_FALSE(bundle.ContainsAsset("Assets/Game/UI/none.txt"));
  // Outside the source folder nothing is asked, not even for a path the bundle holds.
  EXPECT_FALSE(bundle.ContainsAsset("Other/Assets/Game/UI/icon.txt"));
  // The relative form is joined to the source folder, so this call and the next one both end at
  // "Assets/Game/UI@sd/icon.txt".
  EXPECT_EQ(TextOf(bundle.LoadAsset("Assets/Game/UI/icon.txt", Text())), "sd icon");
  EXPECT_EQ(TextOf(bundle.LoadAssetRelative("icon.txt", Text())), "sd icon");
  // A rooted relative path is taken alone.
  EXPECT_EQ(TextOf(bundle.LoadAssetRelative("/Assets/Game/UI/icon.txt", Text())), "<none>");

  // Backslashes are found by ContainsAsset, while LoadAsset takes the path as it is.
  EXPECT_TRUE(bundle.ContainsAsset("Assets\\Game\\UI\\icon.txt"));
  EXPECT_EQ(TextOf(bundle.LoadAsset("Assets\\Game\\UI\\icon.txt", Text())), "<none>");
  // Compares addresses: the index must get the wrapper's own loader, not another one for the same
  // bundle.
  EXPECT_EQ(&bundle.IndexedLoader(), bundle.loader().get());

  std::string later;
  bundle.LoadAssetRelativeAsync("icon.txt", Text(), [&](engine::Object* a) { later = TextOf(a); });
  ASSERT_TRUE(RunUntil([&] { return !later.empty(); }));
  EXPECT_EQ(later, "sd icon");
  // Without this the next wait would end at once on the text of the load before it.
  later.clear();
  bundle.LoadAssetAsync("Assets/Game/UI2/x.txt", Text(), [&](engine::Object* a) { later = TextOf(a); });
  ASSERT_TRUE(RunUntil([&] { return !later.empty(); }));
  EXPECT_EQ(later, "sibling");

  // The wrapper outlives its bundle. The same query that was answered above now throws an error
  // that names the bundle.
  bundle.Unload(true);
  EXPECT_FALSE(bundle.isLoaded());
  EXPECT_EQ(ErrorOf([&] { bundle.ContainsAsset("Assets/Game/UI/icon.txt"); }), "bundle should be loaded first :ui.sd");
}

// With no config there is no folder that could rule a path out, so even the first ContainsAsset
// goes to the loader and throws until LoadAsync has finished.
TEST_F(VariantBundleTest, APlainBundleForwardsToItsLoader) {
  const TestBundle maps = MakeBundle("maps", {{"Assets/Game/Maps/m.txt", "map"}});
  Package(maps);
  BasicBundle bundle(Loader("maps"));
  EXPECT_FALSE(bundle.isLoaded());
  EXPECT_EQ(ErrorOf([&] { bundle.ContainsAsset("Assets/Game/Maps/m.txt"); }), "bundle should be loaded first :maps");
  ASSERT_TRUE(RunUntilDone(bundle.LoadAsync()));
  EXPECT_TRUE(bundle.isLoaded());
  EXPECT_TRUE(bundle.ContainsAsset("Assets/Game/Maps/m.txt"));
  // A relative path of a plain bundle is a full path.
  EXPECT_EQ(TextOf(bundle.LoadAssetRelative("Assets/Game/Maps/m.txt", Text())), "map");
  EXPECT_EQ(TextOf(bundle.LoadAsset("Assets/Game/Maps/m.txt", Text())), "map");
  EXPECT_EQ(&bundle.IndexedLoader(), bundle.loader().get());
  EXPECT_EQ(bundle.SourceFolder(), nullptr) << "asked about every path";
  // Called while the bundle is still loaded. No result is looked at, so this shows only that the
  // call goes through.
  bundle.LoadAllAssets();
  bundle.Unload(false);
  // Asks the loader itself, to show that Unload reached it and did not merely change what the
  // wrapper reports.
  EXPECT_FALSE(bundle.loader()->isLoaded());
}

}  // namespace
}  // namespace qvtest

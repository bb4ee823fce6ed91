/*
 * Builds bundles from a small source tree in a temporary folder and reads them back through the
 * engine's own loader, so that builder and loader are tested against each other. The fixture
 * writes the sources and a valid plan; each test then builds it as it is or changes a file or a
 * setting first. Builds in one test share the output folder, so what a later comparison needs from
 * an earlier build is taken before the next one runs. The last test covers the choice of asset
 * kind by file name.
 */
#include "tools/content/content_builder.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture2d.h"
#include "engine/ui/text/fonts/font.h"
#include "support/engine_test.h"
#include "support/png.h"
#include "tools/content/asset_sources.h"

namespace {

namespace fs = std::filesystem;
using qvtest::PngOf;
using qvtest::WriteFile;

// A valid plan of two bundles over five source files. The tests rely on the positions: bundles[0]
// is UI and bundles[1] is lua.
class ContentBuilderTest : public qvtest::EngineTest {
 protected:
  ContentBuilderTest() {
    src = temp_ / "src";
    out = temp_ / "out";
    WriteFile(src / "Assets/Game/UI/Icon.png", PngOf(4, 2));
    WriteFile(src / "Assets/Game/UI/Main.prefab", R"({"name": "Main", "components": []})");
    WriteFile(src / "Assets/Game/UI/sub/Table.txt", "a,b,c");
    WriteFile(src / "Assets/Game/Lua/main.lua.bytes", "return 1");
    WriteFile(src / "Assets/Game/Lua/setting.asset", R"({"value": 3})");
    plan.sourceRoot = src;
    plan.outputDir = out;
    plan.manifestName = "Game";
    // Each entry is a name, a source folder and the bundles it depends on. UI is in capitals to
    // show the lower-casing, and it names lua before lua's own entry comes.
    plan.bundles = {{"UI", "Assets/Game/UI", {"lua"}}, {"lua", "Assets/Game/Lua", {}}};
  }

  fs::path src, out;
  qvcontent::BuildPlan plan;
};

TEST_F(ContentBuilderTest, BuildsBundlesWhoseAssetsAreTheFilesByRelativePath) {
  qvcontent::BuildResult r = qvcontent::BuildContent(plan);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.bundles.size(), 2u);
  EXPECT_EQ(r.bundles[0].name, "ui") << "bundle names are lower-cased";
  EXPECT_EQ(r.bundles[0].file, out / "ui");

  engine::AssetBundle* ui = engine::AssetBundle::LoadFromFile((out / "ui").string());
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->name(), "ui");
  // Asset names are the paths from the source root in lower case, with files of subfolders
  // included.
  EXPECT_EQ(ui->GetAllAssetNames(), (std::vector<std::string>{"assets/game/ui/icon.png", "assets/game/ui/main.prefab",
                                                              "assets/game/ui/sub/table.txt"}));
  // Asked for in the case of the source file, although the bundle lists the name in lower case;
  // the table below is asked for in lower case, and both must be found.
  auto* icon = ui->LoadAsset<engine::Texture2D>("Assets/Game/UI/Icon.png");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->name(), "Icon");
  EXPECT_EQ(icon->width(), 4);
  auto* main = ui->LoadAsset<engine::Template>("Assets/Game/UI/Main.prefab");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->root()["name"], "Main");
  auto* table = ui->LoadAsset<engine::TextAsset>("assets/game/ui/sub/table.txt");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->text(), "a,b,c");

  engine::AssetBundle* lua = engine::AssetBundle::LoadFromFile((out / "lua").string());
  ASSERT_NE(lua, nullptr);
  auto* script = lua->LoadAsset<engine::TextAsset>("Assets/Game/Lua/main.lua.bytes");
  ASSERT_NE(script, nullptr);
  // Only the last extension goes: main.lua.bytes becomes main.lua, as Icon.png became Icon.
  EXPECT_EQ(script->name(), "main.lua");
}

TEST_F(ContentBuilderTest, ManifestListsBundlesInPlanOrderWithHashesAndDependencies) {
  qvcontent::BuildResult r = qvcontent::BuildContent(plan);
  ASSERT_TRUE(r.ok) << r.error;
  // The manifest keeps its capital letter, unlike the bundle names.
  EXPECT_EQ(r.manifest.file, out / "Game");
  engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile((out / "Game").string());
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->name(), "Game");
  auto* manifest = bundle->LoadAsset<engine::AssetBundleManifest>("assetbundlemanifest");
  ASSERT_NE(manifest, nullptr);
  // Plan order, not alphabetical order, which would put lua first.
  EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"ui", "lua"}));
  EXPECT_EQ(manifest->GetAssetBundleHash("ui"), r.bundles[0].hash);
  EXPECT_EQ(manifest->GetAssetBundleHash("lua"), r.bundles[1].hash);
  EXPECT_NE(r.bundles[0].hash, r.bundles[1].hash);
  EXPECT_EQ(manifest->GetDirectDependencies("ui"), std::vector<std::string>{"lua"});
}

TEST_F(ContentBuilderTest, EqualSourcesGiveIdenticalBundlesAndChangedOnesANewHash) {
  qvcontent::BuildResult first = qvcontent::BuildContent(plan);
  ASSERT_TRUE(first.ok) << first.error;
  // Read now, because the next build writes to the same path.
  const std::string firstBytes = qvtest::ReadFile(out / "ui");
  qvcontent::BuildResult again = qvcontent::BuildContent(plan);
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(qvtest::ReadFile(out / "ui"), firstBytes);
  EXPECT_EQ(again.bundles[0].hash, first.bundles[0].hash);

  // Changes one letter and keeps the length, so the file size alone could not give the new hash.
  WriteFile(src / "Assets/Game/UI/sub/Table.txt", "a,b,d");
  qvcontent::BuildResult changed = qvcontent::BuildContent(plan);
  ASSERT_TRUE(changed.ok);
  EXPECT_NE(changed.bundles[0].hash, first.bundles[0].hash);
  EXPECT_EQ(changed.bundles[1].hash, first.bundles[1].hash) << "the other bundle did not change";
}

TEST_F(ContentBuilderTest, StoredPayloadsAreUncompressedAndLoadTheSame) {
  // A run of one repeated letter packs to a small fraction of its 100000 bytes, which leaves a
  // wide gap between the packed and the stored file.
  WriteFile(src / "Assets/Game/Lua/big.txt", std::string(100000, 'x'));
  qvcontent::BuildResult packed = qvcontent::BuildContent(plan);
  ASSERT_TRUE(packed.ok);
  // Taken before the second build replaces the file.
  const auto packedSize = fs::file_size(out / "lua");
  plan.compress = false;
  qvcontent::BuildResult stored = qvcontent::BuildContent(plan);
  ASSERT_TRUE(stored.ok);
  // The margin of 90000 rather than 100000 leaves room for what the packed text and the rest of
  // the bundle take up.
  EXPECT_GT(fs::file_size(out / "lua"), packedSize + 90000);
  EXPECT_EQ(stored.bundles[1].hash, packed.bundles[1].hash) << "the hash is of the content, not its coding";
  engine::AssetBundle* lua = engine::AssetBundle::LoadFromFile((out / "lua").string());
  ASSERT_NE(lua, nullptr);
  EXPECT_EQ(lua->LoadAsset<engine::TextAsset>("assets/game/lua/big.txt")->dataSize(), 100000u);
}

TEST_F(ContentBuilderTest, BadPlansAndSourcesFailWithAReason) {
  // One way to spoil the valid plan, with a part of the error it must lead to.
  struct Case {
    const char* name;
    std::function<void(qvcontent::BuildPlan&)> spoil;
    const char* reason;
  };
  // A bundle that depends on itself is reported like one that depends on a name not in the plan.
  // The repeated name is "ui" against "UI", so names are compared after lower-casing. The manifest
  // may not share a name with a bundle, as both are files in the output folder.
  const Case cases[] = {
      {"missing folder", [](auto& p) { p.bundles[1].folder = "Assets/None"; }, "no source folder"},
      {"unknown dependency", [](auto& p) { p.bundles[0].dependencies = {"fonts"}; }, "unknown bundle"},
      {"self dependency", [](auto& p) { p.bundles[1].dependencies = {"lua"}; }, "unknown bundle"},
      {"bundle name leaving the output", [](auto& p) { p.bundles[1].name = "../lua"; }, "bad or repeated bundle name"},
      {"repeated bundle name", [](auto& p) { p.bundles[1].name = "ui"; }, "bad or repeated bundle name"},
      {"manifest named like a bundle", [](auto& p) { p.manifestName = "lua"; }, "bad manifest name"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that exactly one thing is wrong with the plan.
    qvcontent::BuildPlan spoiled = plan;
    c.spoil(spoiled);
    qvcontent::BuildResult r = qvcontent::BuildContent(spoiled);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.name << ": " << r.error;
  }
}

TEST_F(ContentBuilderTest, FilesThatDoNotDecodeAsTheirKindAreRefused) {
  // Not all of these are malformed: [1, 2] and 3 are valid JSON, but a prefab may not be a list,
  // nor an asset a bare number.
  const std::pair<const char*, const char*> files[] = {
      {"Assets/Game/UI/broken.prefab", "{not json"}, {"Assets/Game/UI/list.prefab", "[1, 2]"},
      {"Assets/Game/UI/broken.asset", "3"},          {"Assets/Game/UI/broken.png", "not a png"},
      {"Assets/Game/UI/broken.ttf", "not a font"},
  };
  for (const auto& [path, bytes] : files) {
    WriteFile(src / path, bytes);
    qvcontent::BuildResult r = qvcontent::BuildContent(plan);
    EXPECT_FALSE(r.ok) << path;
    // The error has to name the file by its path from the source root, in its original case.
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
    // Without this the next build could fail on this file instead of its own.
    fs::remove(src / path);
  }
}

TEST_F(ContentBuilderTest, FontFilesBecomeFontAssetsThatTextsDrawWith) {
  engine::RegisterFontAssetKind();
  WriteFile(src / "Assets/Game/UI/Fonts/Sans.ttf", qvtest::ReadFile(QV_DEFAULT_FONT_REGULAR));
  qvcontent::BuildResult r = qvcontent::BuildContent(plan);
  ASSERT_TRUE(r.ok) << r.error;
  engine::AssetBundle* ui = engine::AssetBundle::LoadFromFile((out / "ui").string());
  ASSERT_NE(ui, nullptr);
  auto* font = ui->LoadAsset<engine::Font>("Assets/Game/UI/Fonts/Sans.ttf");
  ASSERT_NE(font, nullptr);
  // The asset takes its name from the file, while the font names come from the font data and still
  // say DejaVu Sans.
  EXPECT_EQ(font->name(), "Sans");
  EXPECT_EQ(font->fontNames(), std::vector<std::string>{"DejaVu Sans"});
  engine::CharacterInfo info;
  EXPECT_TRUE(font->GetCharacterInfo(U'W', info, 28));
  EXPECT_EQ(info.advance, 28);
}

// The last extension decides, in either case of letters. Text is what remains: main.lua.bytes goes
// by "bytes", and README has no extension at all.
TEST(AssetSources, KindsFollowTheExtension) {
  EXPECT_EQ(qvcontent::KindOfFile("a/b.PNG"), "texture");
  EXPECT_EQ(qvcontent::KindOfFile("a/b.jpeg"), "texture");
  EXPECT_EQ(qvcontent::KindOfFile("a/b.prefab"), "template");
  EXPECT_EQ(qvcontent::KindOfFile("a/b.asset"), "data");
  EXPECT_EQ(qvcontent::KindOfFile("a/b.TTF"), "font");
  EXPECT_EQ(qvcontent::KindOfFile("a/b.otf"), "font");
  EXPECT_EQ(qvcontent::KindOfFile("a/main.lua.bytes"), "text");
  EXPECT_EQ(qvcontent::KindOfFile("a/README"), "text");
}

}  // namespace

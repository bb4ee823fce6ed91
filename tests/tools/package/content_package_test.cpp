/*
 * Packages the demo source with PackageContent and inspects the folder that results: settings,
 * scene list, bundles, signed scripts and sounds. Tests that alter the demo copy it into a
 * temporary folder first, so the shared demo stays as it is. Source, output and keys are separate
 * folders: the keys are kept from one packaging to the next, whereas the output is replaced as a
 * whole or, on failure, left as it was.
 */
#include "tools/package/content_package.h"

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/text_asset.h"
#include "lua/signed_script.h"
#include "support/engine_test.h"
#include "tools/scriptsign/script_keys.h"

namespace {

using nlohmann::json;

class PackageTest : public qvtest::EngineTest {
 protected:
  // The path is relative to the output folder out. A malformed file makes json::parse throw, which
  // fails the test.
  json Json(const std::string& relative) { return json::parse(qvtest::ReadFile(temp_ / "out" / relative)); }
};

TEST_F(PackageTest, TheDemoSourceBecomesABootableContentFolder) {
  auto result = qvpackage::PackageContent(QV_DEMO_DIR, temp_ / "out", temp_ / "keys");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.bundles, 4) << "gamemain + LuaPlugins, ui + GameRes";

  json scenes = Json("scenes.json");
  // Stops here on a wrong count, because the next lines index both scenes.
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["name"], "Start");
  EXPECT_EQ(scenes[1]["path"], "Scenes/Main.json");

  // No key folder existed before the call, so packaging has made it and the keys can be read only
  // now.
  const qvsign::ScriptKeys keys = qvsign::ReadKeyFolder(temp_ / "keys");
  json build = Json("Resources/buildSetting.json");
  EXPECT_EQ(build["appVersion"], "1.0.0");
  // The settings carry the two values that OpenSignedScript takes below: the script key and the
  // public key.
  EXPECT_EQ(build["luaKey"], keys.scriptKey);
  EXPECT_EQ(build["luaPublicKey"], keys.publicKey);
  EXPECT_FALSE(qvtest::ReadFile(temp_ / "out" / "Resources" / "buildSetting.json").find(keys.privateKey) !=
               std::string::npos)
      << "the private half never reaches the package";

  json bundles = Json("Resources/bundleSetting.json")["bundles"];
  std::vector<std::string> names;
  for (const auto& b : bundles)
    names.push_back(b["manifestName"].get<std::string>() + "/" + b["bundleName"].get<std::string>());
  // The order is checked too: each manifest lists the bundle split off from it first, then the
  // bundle that bears its own name.
  EXPECT_EQ(names, (std::vector<std::string>{"LuaPlugins/gamemain", "LuaPlugins/LuaPlugins", "GameRes/ui",
                                             "GameRes/GameRes"}));
  EXPECT_TRUE(std::filesystem::exists(temp_ / "out" / "Resources" / "LuaEnv" / "plugin.txt"));

  engine::AssetBundle* plugin = engine::AssetBundle::LoadFromFile((temp_ / "out" / "gamemain").string());
  ASSERT_NE(plugin, nullptr);
  // Inside the bundle the path starts with Assets/, and signing has added .bytes to the name of
  // the Lua file.
  const char* mainPath = "Assets/LuaPlugins/gamemain/main.lua.bytes";
  ASSERT_TRUE(plugin->Contains(mainPath));
  auto* text = plugin->LoadAsset<engine::TextAsset>(mainPath);
  ASSERT_NE(text, nullptr);
  // Opening the script with the keys from the key folder shows that key making, signing and
  // bundling fit together.
  auto script = qv::OpenSignedScript(mainPath, text->bytes(), {keys.publicKey, keys.scriptKey});
  ASSERT_TRUE(script.has_value());
  std::string source(script->begin(), script->end());
  EXPECT_NE(source.find("gamemain is running"), std::string::npos);
}

TEST_F(PackageTest, KeysAreMadeOnceAndABrokenSourceFailsWithAReason) {
  // Both runs share one key folder but write to different output folders, so an equal key file
  // means that the second run reused it.
  ASSERT_TRUE(qvpackage::PackageContent(QV_DEMO_DIR, temp_ / "a", temp_ / "keys").ok);
  const std::string firstKey = qvtest::ReadFile(temp_ / "keys" / qvsign::kScriptKeyFile);
  ASSERT_TRUE(qvpackage::PackageContent(QV_DEMO_DIR, temp_ / "b", temp_ / "keys").ok);
  EXPECT_EQ(qvtest::ReadFile(temp_ / "keys" / qvsign::kScriptKeyFile), firstKey) << "existing keys are kept";

  // This source holds nothing else, so the error must come from the file that cannot be parsed.
  qvtest::WriteFile(temp_ / "src" / "content.json", "{not json");
  auto result = qvpackage::PackageContent(temp_ / "src", temp_ / "c", temp_ / "keys");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("content.json"), std::string::npos);
}

// Each fault of a source stops the packaging with a message that names the file at fault.
TEST_F(PackageTest, ASourceWithAFaultIsRefusedWithItsFileNamed) {
  namespace fs = std::filesystem;
  const fs::path source = temp_ / "source";
  // Each spoil damages a good copy of the demo, and said lists pieces of text that must all occur
  // in the error. The lambdas refer to source and run later, in the loop, once the copy is in
  // place.
  const struct {
    const char* name;
    std::function<void()> spoil;
    std::vector<std::string> said;
  } cases[] = {
      {"a Lua file that does not compile",
       [&] { qvtest::WriteFile(source / "LuaPlugins/gamemain/greeting.lua", "return {\n  text = 'unclosed\n}\n"); },
       {"Lua error: ", "LuaPlugins/gamemain/greeting.lua:2: unfinished string"}},
      {"a plugin environment script that does not compile",
       [&] { qvtest::WriteFile(source / "Resources/LuaEnv/plugin.txt", "plugins = {"); },
       {"Resources/LuaEnv/plugin.txt:1:"}},
      {"no plugin environment script",
       [&] { fs::remove(source / "Resources/LuaEnv/plugin.txt"); },
       {"the plugin environment script ", "Resources/LuaEnv/plugin.txt does not exist"}},
      {"a component type that is not registered",
       [&] {
         // The unknown type sits on a child, so the check has to go down the object tree and not
         // stop at the top objects.
         qvtest::WriteFile(source / "scenes/Main.json", R"({"objects": [{"name": "x", "children": [
                 {"name": "y", "components": [{"type": "GameBot"}]}]}]})");
       },
       {"scenes/Main.json: component type \"GameBot\" is not registered"}},
      {"a boot plugin without a main script",
       [&] {
         // The scene is well formed here; its fault shows only when bootLuaPlugin is compared with
         // the plugins that the source has.
         qvtest::WriteFile(source / "scenes/Main.json", R"({"objects": [{"name": "b", "components": [
                 {"type": "GameBoot", "fields": {"bootLuaPlugin": "gamemian"}}]}]})");
       },
       {"scenes/Main.json: the boot plugin \"gamemian\" has no main script"}},
      {"a scene document of the wrong shape",
       [&] { qvtest::WriteFile(source / "scenes/Main.json", R"({"objects": [{"name": 7}]})"); },
       {"scenes/Main.json: objects[0].name"}},
      {"a JSON syntax error",
       [&] { qvtest::WriteFile(source / "scenes/Main.json", "{\n  \"objects\": [\n    {\"name\": \"a\",}\n  ]\n}\n"); },
       {"scenes/Main.json: parse error at line 3, column 18"}},
      {"a JSON syntax error in a template",
       [&] { qvtest::WriteFile(source / "Assets/Game/ui/cell.prefab", "{\"name\": }"); },
       {"Assets/Game/ui/cell.prefab: parse error at line 1, column 10"}},
      {"a built-in sound that is no PCM WAV file",
       [&] { qvtest::WriteFile(source / "Resources/sounds/bad.wav", "RIFF....AVI "); },
       {"Resources/sounds/bad.wav: not a RIFF WAVE file"}},
      {"a missing scene file",
       [&] { fs::remove(source / "scenes/Main.json"); },
       {"content.json lists the scene scenes/Main.json, but ", "scenes/Main.json does not exist"}},
  };
  // Positions in the expected messages count from 1. In the third line of the broken scene, four
  // spaces and 13 characters come before the brace that follows the trailing comma, which gives
  // column 18.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears files that a case added, such as bad.wav, and makes room for the copy: without an
    // overwrite option fs::copy fails on a file that exists already.
    fs::remove_all(source);
    fs::copy(QV_DEMO_DIR, source, fs::copy_options::recursive);
    c.spoil();
    const auto result = qvpackage::PackageContent(source, temp_ / "out", temp_ / "keys");
    EXPECT_FALSE(result.ok);
    for (const std::string& text : c.said) EXPECT_NE(result.error.find(text), std::string::npos) << result.error;
    // The folder did not exist before the first case, so it can be found here only if a case wrote
    // it.
    EXPECT_FALSE(fs::exists(temp_ / "out")) << "nothing is left of a refused package";
  }
}

TEST_F(PackageTest, BuiltinSoundsKeepTheirWavHeadersAndStreamingAssetsGoToTheRoot) {
  namespace fs = std::filesystem;
  const fs::path source = temp_ / "source";
  fs::copy(QV_DEMO_DIR, source, fs::copy_options::recursive);
  // One second of 8 kHz mono 16-bit silence.
  std::string wav = "RIFF";
  // Appends a number in little-endian order, as a WAV header needs it: 8000, which is 0x1F40,
  // becomes the bytes 40 1F 00 00.
  auto u32 = [&wav](uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>(v >> (8 * i)));
  };
  // The RIFF size counts what follows it, 36 header bytes and 16000 of samples, so it is 8 less
  // than the file size.
  u32(36 + 16000);
  wav += "WAVEfmt ";
  u32(16);
  // The length is given because the text contains zero bytes; without it the string would end at
  // the first one.
  wav += std::string("\x01\x00\x01\x00", 4);
  u32(8000);
  // Bytes per second: 8000 samples of 2 bytes each. The 16000 data bytes therefore last 1.0
  // second, the length expected below.
  u32(16000);
  wav += std::string("\x02\x00\x10\x00", 4);
  wav += "data";
  u32(16000);
  wav.append(16000, '\0');
  qvtest::WriteFile(source / "Resources/sounds/click.wav", wav);
  // The file holds JSON in spite of its name, so Json can read it back. Packaging drops
  // StreamingAssets from its path.
  qvtest::WriteFile(source / "StreamingAssets/video/intro.mp4", R"({"frameRate": 30, "frameCount": 90})");
  const auto result = qvpackage::PackageContent(source, temp_ / "out", temp_ / "keys");
  ASSERT_TRUE(result.ok) << result.error;
  // The sound does not appear under its WAV name; its length is found in click.audio.json instead.
  EXPECT_FALSE(fs::exists(temp_ / "out/Resources/sounds/click.wav"));
  EXPECT_EQ(Json("Resources/sounds/click.audio.json")["length"], 1.0);
  EXPECT_EQ(Json("video/intro.mp4")["frameCount"], 90);
}

// A second package replaces the first whole: what the source no longer has goes, one progress
// line is given per bundle, and a failed packaging leaves the last good package as it was.
TEST_F(PackageTest, RepackagingLeavesNothingStaleAndAFailureKeepsTheOldPackage) {
  namespace fs = std::filesystem;
  const fs::path source = temp_ / "source";
  fs::copy(QV_DEMO_DIR, source, fs::copy_options::recursive);
  qvtest::WriteFile(source / "Extra/extra.txt", "more");
  auto content = json::parse(qvtest::ReadFile(source / "content.json"));
  // Adds a bundle named extra to the GameRes manifest, filled from the folder Extra, which raises
  // the count from four to five.
  content["manifests"]["GameRes"]["extra"] = "Extra";
  qvtest::WriteFile(source / "content.json", content.dump());
  std::vector<std::string> lines;
  auto progress = [&](const std::string& line) { lines.push_back(line); };
  ASSERT_TRUE(qvpackage::PackageContent(source, temp_ / "out", temp_ / "keys", progress).ok);
  EXPECT_TRUE(fs::exists(temp_ / "out" / "extra"));
  ASSERT_EQ(lines.size(), 5u);
  // The size in a progress line is that of the finished bundle file in the output folder.
  EXPECT_EQ(lines[0], "LuaPlugins/gamemain " + std::to_string(fs::file_size(temp_ / "out" / "gamemain")) + " bytes");

  content["manifests"]["GameRes"].erase("extra");
  qvtest::WriteFile(source / "content.json", content.dump());
  // The callback appends, so the five lines of the first run have to go before the next count.
  lines.clear();
  ASSERT_TRUE(qvpackage::PackageContent(source, temp_ / "out", temp_ / "keys", progress).ok);
  EXPECT_FALSE(fs::exists(temp_ / "out" / "extra")) << "the bundle the source dropped is gone";
  EXPECT_EQ(lines.size(), 4u);

  // Read before the source is broken, to compare with what the failed run leaves behind.
  const std::string settings = qvtest::ReadFile(temp_ / "out" / "Resources" / "bundleSetting.json");
  qvtest::WriteFile(source / "LuaPlugins/gamemain/main.lua", "function main(");
  EXPECT_FALSE(qvpackage::PackageContent(source, temp_ / "out", temp_ / "keys").ok);
  EXPECT_EQ(qvtest::ReadFile(temp_ / "out" / "Resources" / "bundleSetting.json"), settings);
  EXPECT_TRUE(fs::exists(temp_ / "out" / "gamemain"));
  // Looks at the neighbours of out, not inside it.
  for (const auto& entry : fs::directory_iterator(temp_.path()))
    EXPECT_EQ(entry.path().string().find("building"), std::string::npos) << "no build folder stays";
}

TEST_F(PackageTest, AFolderThatIsNoPackageIsNeverReplaced) {
  namespace fs = std::filesystem;
  // A single foreign file is enough: the folder is then not empty, and it is no package either.
  // The file must survive the refusal.
  qvtest::WriteFile(temp_ / "home" / "notes.txt", "mine");
  const auto result = qvpackage::PackageContent(QV_DEMO_DIR, temp_ / "home", temp_ / "keys");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("is neither empty nor a packaged content folder"), std::string::npos) << result.error;
  EXPECT_EQ(qvtest::ReadFile(temp_ / "home" / "notes.txt"), "mine");
  // Here the output would lie inside the source folder, so input and result would mix.
  const auto inside = qvpackage::PackageContent(QV_DEMO_DIR, fs::path(QV_DEMO_DIR) / "out", temp_ / "keys");
  EXPECT_FALSE(inside.ok);
  EXPECT_NE(inside.error.find("must not contain each other"), std::string::npos) << inside.error;
}

}  // namespace

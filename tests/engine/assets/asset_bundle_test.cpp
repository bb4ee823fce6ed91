/*
 * Loads a small sample bundle from memory or from a file and checks lookup, typed decoding,
 * caching, unloading and error reports. A bundle decodes an asset when it is first asked for and
 * then hands out the same object while that object lives. Synchronous calls return at once,
 * whereas the async ones give an operation that completes only while frames run, so those tests
 * call Frames before they read a result. Destroyed objects are watched through Ref, which turns
 * false when its object goes.
 */
#include "engine/assets/asset_bundle.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "bundle_fixture.h"
#include "engine/assets/asset_load_queue.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/json_asset.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture2d.h"
#include "engine/core/engine.h"

namespace {

using engine::AssetBundle;
using engine::Ref;
using engine::TextAsset;
using engine::Texture2D;
using qvtest::MakeBundle;
using qvtest::SampleBundle;
using qvtest::WriteBundle;

// A data type whose fields are filled from the JSON of a data asset. Fields start with defaults,
// so the expected speed of 4 can only come from the file, not from the initial 1.
class SpeedSetting : public engine::DataAsset {
 public:
  int speed = 1;
  std::string title;

 protected:
  void Read(const nlohmann::json& d) override {
    ReadField(d, "speed", speed);
    ReadField(d, "title", title);
  }
  void Write(nlohmann::json& d) const override {
    d["speed"] = speed;
    d["title"] = title;
  }
};

// Adds nothing to Behaviour; it exists because a coroutine needs a component to run on.
class Host : public engine::Behaviour {};

class AssetBundleTest : public qvtest::EngineTest {
 protected:
  // A null result is reported here but does not stop the test, because EXPECT_NE carries on.
  AssetBundle* LoadSample() {
    AssetBundle* b = AssetBundle::LoadFromMemory(SampleBundle());
    EXPECT_NE(b, nullptr);
    return b;
  }
  // Counts the error lines by adding each comparison as 0 or 1; other log types add nothing.
  int Errors() const {
    int n = 0;
    for (const auto& line : log_.lines()) n += line.type == engine::LogType::Error;
    return n;
  }
};

TEST_F(AssetBundleTest, LoadsEveryBuiltInKind) {
  AssetBundle* b = LoadSample();
  EXPECT_EQ(b->name(), "sample");

  auto* icon = b->LoadAsset<Texture2D>("Assets/Game/UI/Icon.png");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->name(), "Icon");
  EXPECT_EQ(icon->width(), 3);
  EXPECT_EQ(icon->height(), 2);
  // Each pixel takes four bytes, so index 0 is the red value of the first pixel, 10 by the
  // fixture's default, and index 3 is its alpha.
  EXPECT_EQ(icon->pixels()[0], 10);
  EXPECT_EQ(icon->pixels()[3], 255);

  auto* script = b->LoadAsset<TextAsset>("Assets/Game/Lua/main.lua.bytes");
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->text(), "print('hi')");

  auto* prefab = b->LoadAsset<engine::Template>("Assets/Game/UI/Main.prefab");
  ASSERT_NE(prefab, nullptr);
  engine::GameObject* made = engine().Instantiate(*prefab);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "Main(Clone)");
  ASSERT_EQ(made->transform()->childCount(), 1);

  // The same path is loaded twice below, first with no type and then as SpeedSetting. That gives
  // two separate objects, and each later request must find the one made for its type.
  auto* json = dynamic_cast<engine::JsonAsset*>(b->LoadAsset("Assets/Game/Config/setting.asset"));
  ASSERT_NE(json, nullptr) << "without a data type, data loads as its JSON document";
  EXPECT_EQ(json->document()["speed"], 4);
  auto* setting = b->LoadAsset<SpeedSetting>("Assets/Game/Config/setting.asset");
  ASSERT_NE(setting, nullptr);
  EXPECT_EQ(setting->speed, 4);
  EXPECT_EQ(setting->title, "fast");
  EXPECT_EQ(b->LoadAsset<SpeedSetting>("Assets/Game/Config/setting.asset"), setting) << "each type is kept once";
  EXPECT_EQ(b->LoadAsset("Assets/Game/Config/setting.asset"), json);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(AssetBundleTest, PathsCompareIgnoringCaseAndMayOmitTheExtension) {
  AssetBundle* b = LoadSample();
  EXPECT_EQ(b->GetAllAssetNames(),
            (std::vector<std::string>{"assets/game/config/big.txt", "assets/game/config/setting.asset",
                                      "assets/game/lua/main.lua.bytes", "assets/game/ui/icon.png",
                                      "assets/game/ui/main.prefab"}));
  EXPECT_TRUE(b->Contains("ASSETS/GAME/UI/MAIN.PREFAB"));
  EXPECT_TRUE(b->Contains("Assets/Game/UI/Main"));
  // The template is found although both the case differs and the extension is missing.
  EXPECT_NE(b->LoadAsset<engine::Template>("assets/game/ui/main"), nullptr);
  // A folder is no asset, even though the paths of two assets begin with it.
  EXPECT_FALSE(b->Contains("Assets/Game/UI"));
  EXPECT_FALSE(b->Contains("Assets\\Game\\UI\\Main.prefab")) << "separators are not rewritten";
}

TEST_F(AssetBundleTest, MissingPathsAndOtherKindsGiveNoneWithoutALogLine) {
  AssetBundle* b = LoadSample();
  // Drops whatever loading the bundle logged, so that the final check sees only lines from the
  // lookups below.
  log_.Clear();
  EXPECT_FALSE(b->Contains("Assets/Game/none.txt"));
  EXPECT_EQ(b->LoadAsset("Assets/Game/none.txt"), nullptr);
  EXPECT_EQ(b->LoadAsset<Texture2D>("Assets/Game/UI/Main.prefab"), nullptr);
  EXPECT_EQ(b->LoadAsset<TextAsset>("Assets/Game/UI/Icon.png"), nullptr);
  EXPECT_EQ(b->LoadAsset<engine::Template>("Assets/Game/Config/setting.asset"), nullptr);
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(AssetBundleTest, LoadingAgainGivesTheSameObjectWhileItLives) {
  AssetBundle* b = LoadSample();
  auto* first = b->LoadAsset<TextAsset>("Assets/Game/Lua/main.lua.bytes");
  EXPECT_EQ(b->LoadAsset<TextAsset>("assets/game/lua/MAIN.lua.bytes"), first);
  EXPECT_EQ(b->LoadAsset("Assets/Game/Lua/main.lua.bytes"), first) << "any type accepts it";
  // The bundle must notice that its remembered object is gone and decode the asset again.
  // Returning the old pointer would hand out a destroyed object, which the last check would show.
  engine().DestroyImmediate(first);
  auto* second = b->LoadAsset<TextAsset>("Assets/Game/Lua/main.lua.bytes");
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->destroyed());
}

TEST_F(AssetBundleTest, LoadAllAssetsLoadsWhatFitsTheType) {
  AssetBundle* b = LoadSample();
  EXPECT_EQ(b->LoadAllAssets().size(), 5u);
  std::vector<engine::Object*> texts = b->LoadAllAssets(engine::AssetType::Of<TextAsset>());
  // The two texts are big.txt and main.lua.bytes; the JSON setting does not count as text. Results
  // follow the sorted paths, and config comes before lua, so big is first.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->name(), "big");
  EXPECT_EQ(b->LoadAllAssets(engine::AssetType::Of<Texture2D>()).size(), 1u);
}

TEST_F(AssetBundleTest, UnloadKeepsOrDestroysTheLoadedAssets) {
  AssetBundle* keep = LoadSample();
  Ref<TextAsset> kept = keep->LoadAsset<TextAsset>("Assets/Game/Lua/main.lua.bytes");
  // The raw pointer must not be used once Unload has run, so the Ref is what tells whether the
  // bundle is gone.
  Ref<AssetBundle> keepRef = keep;
  keep->Unload(false);
  EXPECT_FALSE(keepRef);
  ASSERT_TRUE(kept);
  // Runs a frame before reading the text, so that a release put off until the end of a frame would
  // show up here.
  Frames(1);
  EXPECT_EQ(kept->text(), "print('hi')") << "assets outlive a bundle unloaded without them";

  AssetBundle* drop = LoadSample();
  Ref<TextAsset> dropped = drop->LoadAsset<TextAsset>("Assets/Game/Lua/main.lua.bytes");
  // One path loaded as two types makes two objects, and Unload(true) has to destroy both.
  Ref<engine::Object> asJson = drop->LoadAsset("Assets/Game/Config/setting.asset");
  Ref<engine::Object> asSetting = drop->LoadAsset<SpeedSetting>("Assets/Game/Config/setting.asset");
  drop->Unload(true);
  EXPECT_FALSE(dropped);
  EXPECT_FALSE(asJson);
  EXPECT_FALSE(asSetting);
  Frames(1);
  EXPECT_EQ(engine::AssetStore::Current().liveCount(), 1u) << "only the asset kept above is still alive";
}

TEST_F(AssetBundleTest, BadBundleFilesFailToLoadWithTheReason) {
  std::vector<uint8_t> good = SampleBundle();
  std::vector<uint8_t> flipped = good;
  // Flips one bit in the middle and keeps the length, so the size checks pass and the checksum has
  // to catch it.
  flipped[good.size() / 2] ^= 0x40;
  struct Case {
    const char* name;
    std::string file;
    const char* reason;
  };
  // Each case pairs a file with the reason the log must give. The last file is never written, so
  // opening it is what fails.
  const Case cases[] = {
      {"truncated", WriteBundle(temp_ / "truncated", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}),
       "truncated bundle"},
      {"wrong checksum", WriteBundle(temp_ / "flipped", flipped), "bundle checksum mismatch"},
      {"empty", WriteBundle(temp_ / "empty", {}), "truncated bundle"},
      {"not a bundle", WriteBundle(temp_ / "text", std::vector<uint8_t>(100, 'x')), "not an asset bundle"},
      {"missing", (temp_ / "missing").string(), "cannot open"},
  };
  for (const Case& c : cases) {
    log_.Clear();
    EXPECT_EQ(AssetBundle::LoadFromFile(c.file), nullptr) << c.name;
    EXPECT_TRUE(log_.Contains(c.reason)) << c.name;

    // Cleared again so that the count of errors below covers the async attempt alone: a failed
    // load must log exactly one error, not one for each stage.
    log_.Clear();
    auto op = AssetBundle::LoadFromFileAsync(c.file);
    // The operation must finish even when the load fails; otherwise a routine waiting for it would
    // never go on.
    Frames(2);
    EXPECT_TRUE(op->isDone()) << c.name;
    EXPECT_EQ(op->assetBundle(), nullptr) << c.name;
    EXPECT_EQ(Errors(), 1) << c.name;
  }
}

TEST_F(AssetBundleTest, PayloadsThatDoNotDecodeGiveNoneAndSayWhy) {
  std::string deep;
  // Builds 200 JSON objects, one inside the other. The text is valid JSON, so only the limit on
  // nesting can refuse it.
  for (int i = 0; i < 200; ++i) deep += "{\"c\":";
  deep += "1";
  for (int i = 0; i < 200; ++i) deep += "}";
  std::string huge = qvtest::Png(1, 1);
  // The width is a big-endian number at bytes 16 to 19, after the 8-byte signature, the chunk
  // length and the chunk type. 0x42 and 0x68 give 66 * 256 + 104 = 17000. The chunk's CRC is left
  // stale, yet the expected message is about the size, so the limit has to be checked before the
  // CRC can matter.
  huge[18] = 0x42;  // IHDR width: 17000 pixels
  huge[19] = 0x68;
  // Sets path, kind and bytes independently, so a kind can be paired with bytes that do not belong
  // to it. The name is the same for all, and the log identifies the asset by its path.
  auto asset = [](std::string path, std::string kind, std::string bytes) {
    return engine::BundleAssetSource{std::move(path), "x", std::move(kind), {bytes.begin(), bytes.end()}};
  };
  // Written without the builder's checks, as a damaged or hostile build would be.
  AssetBundle* b = AssetBundle::LoadFromMemory(engine::EncodeBundle(
      "raw",
      {asset("bad.prefab", "template", "{not json"), asset("deep.prefab", "template", deep),
       asset("bad.png", "texture", "GIF89a"), asset("odd.bin", "hologram", "?"), asset("huge.png", "texture", huge)},
      true));
  // The bundle itself is well formed, so it loads; each bad payload shows only when its asset is
  // asked for.
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->LoadAsset("bad.prefab"), nullptr);
  EXPECT_TRUE(log_.Contains("\"bad.prefab\" of bundle \"raw\" does not load: not a JSON object"));
  EXPECT_EQ(b->LoadAsset("deep.prefab"), nullptr);
  EXPECT_TRUE(log_.Contains("nested deeper"));
  EXPECT_EQ(b->LoadAsset("bad.png"), nullptr);
  EXPECT_TRUE(log_.Contains("not a PNG or JPG image"));
  EXPECT_EQ(b->LoadAsset("odd.bin"), nullptr);
  EXPECT_TRUE(log_.Contains("no decoder for kind \"hologram\""));
  EXPECT_EQ(b->LoadAsset("huge.png"), nullptr);
  EXPECT_TRUE(log_.Contains("17000x1 exceeds the texture limits"));
}

// An asset type of the test's own. Its kind string must equal the one given to
// RegisterAssetDecoder and the one stored in the bundle entry, or the asset would not reach this
// decoder.
struct Reversed final : engine::Object {
  static constexpr std::string_view kAssetKind = "reversed";
  Reversed(std::string name, std::string t) : Object(std::move(name)), text(std::move(t)) {}
  std::string text;
};

TEST_F(AssetBundleTest, RegisteredKindsDecodeThroughTheirDecoder) {
  // Takes the payload's bytes from back to front, so "abc" becomes "cba" and the result shows that
  // this decoder ran. It is registered before the asset is loaded, since decoding looks the kind
  // up then.
  engine::RegisterAssetDecoder("reversed", [](engine::AssetPayload&& p, const engine::AssetType&, std::string&) {
    return std::unique_ptr<engine::Object>(new Reversed(p.name, std::string(p.bytes.rbegin(), p.bytes.rend())));
  });
  AssetBundle* b =
      AssetBundle::LoadFromMemory(engine::EncodeBundle("r", {{"a.rev", "a", "reversed", {'a', 'b', 'c'}}}, true));
  auto* r = b->LoadAsset<Reversed>("a.rev");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->text, "cba");
  // The asset decodes well, but its kind is not text, so asking for a TextAsset gives null.
  EXPECT_EQ(b->LoadAsset<TextAsset>("a.rev"), nullptr);
}

TEST_F(AssetBundleTest, AsyncBundleLoadsSpreadOverFramesWithProgress) {
  // Left uncompressed because 50000 equal bytes would deflate to almost nothing and load in one
  // frame.
  const std::string file = WriteBundle(temp_ / "plain", SampleBundle(/*compress=*/false));
  // At 8192 bytes a frame, more than 50000 bytes need at least 7 frames, which is why more than 5
  // progress values are expected below.
  engine::AssetLoadQueue::Current().set_bytesPerFrame(8 * 1024);
  auto op = AssetBundle::LoadFromFileAsync(file);
  EXPECT_FALSE(op->isDone()) << "nothing happens within the call";
  std::vector<float> progress;
  // The cap of 100 frames turns a load that never finishes into a failed test instead of an
  // endless loop.
  for (int i = 0; i < 100 && !op->isDone(); ++i) {
    Frames(1);
    progress.push_back(op->progress());
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_GT(progress.size(), 5u);
  // Progress may stand still between frames but must not go back.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GT(progress[progress.size() / 2], 0.f);
  EXPECT_LT(progress[progress.size() / 2], 1.f);
  ASSERT_NE(op->assetBundle(), nullptr);
  EXPECT_NE(op->assetBundle()->LoadAsset<TextAsset>("Assets/Game/Config/big.txt"), nullptr);
}

// The bytes are taken by value because the coroutine keeps its own copy across suspensions. The
// result is a reference, so the caller's string has to outlive the routine. Each co_await suspends
// until its operation is done, and the values are read only after that.
engine::Routine LoadInRoutine(std::vector<uint8_t> bytes, std::string& result) {
  auto op = AssetBundle::LoadFromMemoryAsync(std::move(bytes));
  co_await op;
  auto asset = op->assetBundle()->LoadAssetAsync<TextAsset>("Assets/Game/Lua/main.lua.bytes");
  co_await asset;
  result = std::string(asset->GetAsset<TextAsset>()->text());
}

TEST_F(AssetBundleTest, RoutinesAwaitBundleAndAssetLoads) {
  Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
  std::string result;
  host->StartCoroutine(LoadInRoutine(SampleBundle(), result));
  // Bundle done in frame 1, the routine goes on in frame 2, the asset is done in frame 3 and
  // the routine ends in frame 4.
  Frames(3);
  EXPECT_TRUE(result.empty());
  Frames(1);
  EXPECT_EQ(result, "print('hi')");
}

TEST_F(AssetBundleTest, AsyncAssetLoadsFinishInALaterFrame) {
  AssetBundle* b = LoadSample();
  // Three requests wait at once: one that fits, one for a path that is not there and one of the
  // wrong type. All are pending at first, so a miss is not reported early either.
  auto found = b->LoadAssetAsync<Texture2D>("Assets/Game/UI/Icon.png");
  auto missing = b->LoadAssetAsync("Assets/Game/UI/none.png");
  auto wrongKind = b->LoadAssetAsync<TextAsset>("Assets/Game/UI/Icon.png");
  EXPECT_FALSE(found->isDone());
  EXPECT_FALSE(missing->isDone());
  Frames(1);
  ASSERT_TRUE(found->isDone());
  // The async load and the direct load share one cached object.
  EXPECT_EQ(found->asset(), b->LoadAsset<Texture2D>("Assets/Game/UI/Icon.png"));
  EXPECT_TRUE(missing->isDone());
  EXPECT_EQ(missing->asset(), nullptr);
  EXPECT_EQ(wrongKind->asset(), nullptr);
}

TEST_F(AssetBundleTest, UnloadDuringAPendingAssetLoadCompletesItWithNone) {
  // Runs once for each way of unloading, because the pending load has no asset yet that could be
  // kept.
  for (bool unloadAll : {false, true}) {
    AssetBundle* b = LoadSample();
    auto op = b->LoadAssetAsync<TextAsset>("Assets/Game/Lua/main.lua.bytes");
    // From here on b must not be used. The operation is held separately and still has to complete,
    // with no asset, so that whoever awaits it can go on.
    b->Unload(unloadAll);
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->asset(), nullptr);
  }
}

}  // namespace

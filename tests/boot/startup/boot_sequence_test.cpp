/*
 * Runs the start-up of the demo content from packaging to the launched boot plugin and checks what
 * it leaves behind. Each booting test may first change a private copy of the source, then `Boot`
 * packages it, builds a new engine and loads scene 0; after that the boot advances only as the
 * test runs frames. The stored version, the package file and the boot plugin decide which path the
 * boot takes, so tests plant those between `Boot` and the first frames. Results are read from the
 * local database, the file system, the log and the loaded scenes.
 */
#include "boot/startup/game_boot.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "boot/startup/pre_loader.h"
#include "boot/startup/register_types.h"
#include "engine/android/android_simulator.h"
#include "engine/assets/screen_capture.h"
#include "engine/assets/screen_frame.h"
#include "engine/core/build_scene_list.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "lua/bindings/bind_lists.h"
#include "lua/lua_manager.h"
#include "platform/attribution_sdk.h"
#include "resources/game_res_loader.h"
#include "services/database/game_local_db.h"
#include "services/perf/game_perf.h"
#include "support/engine_test.h"
#include "tools/package/content_package.h"
#include "ui/framework/ui_assembly_cache.h"

namespace {

namespace fs = std::filesystem;
using qv::GameBoot;
using qv::LuaManager;

// The demo content source, copied so that a test can change its scripts or scenes.
class BootSequenceTest : public qvtest::EngineTest {
 protected:
  // Types are registered once for the test, while the bind lists are installed again for each
  // engine that `Boot` makes.
  BootSequenceTest() {
    qv::RegisterAllTypes();
    qv::InstallBindLists();
    fs::copy(QV_DEMO_DIR, temp_ / "source", fs::copy_options::recursive);
  }
  // The engine goes first, while the fixture's temporary folder and log, which belong to the base
  // class, still exist.
  ~BootSequenceTest() override { engine_.reset(); }

  // Packages the source and starts an engine on it whose persistent data lives in `data`;
  // `edit` may change the package first (to make content the packager would refuse).
  void Boot(const std::string& data = "data", const std::function<void()>& edit = {}) {
    // Packaging runs on each call, so changes to the source must be made before `Boot`. A fatal
    // assertion here only leaves `Boot`, not the calling test.
    auto packaged = qvpackage::PackageContent(temp_ / "source", temp_ / "content", temp_ / "keys");
    ASSERT_TRUE(packaged.ok) << packaged.error;
    // The edit has to come after packaging, which would overwrite it, and before the scene list is
    // read and the engine starts.
    if (edit) edit();
    // The old engine is destroyed before the new one is built, so the two never exist side by
    // side.
    engine_.reset();
    engine::EngineOptions options = qvtest::OptionsIn(temp_.path() / data);
    options.app.streamingAssetsPath = (temp_ / "content").string();
    options.scenes = engine::ReadBuildSceneList(temp_ / "content");
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    qv::InstallBindLists();  // the lists belong to the engine
    engine_->LoadScene(0);
  }
  // Tests the condition before each frame, so a condition that already holds costs no frame. The
  // final call also counts a condition that became true in the last frame.
  bool FramesUntil(const std::function<bool()>& done, int frames = 300) {
    for (int i = 0; i < frames && !done(); ++i) Frames(1);
    return done();
  }
  // The path depends on the running engine's data folder, so it is valid only after `Boot` and
  // changes with the `data` name given there.
  fs::path PackagePath() const { return fs::path(GameBoot::dataPath()) / "AssetBundles.json"; }
  void SetScene(const std::string& file, const std::string& json) { qvtest::WriteFile(temp_ / "source" / file, json); }

  bool Launched() { return GameBoot::bootPluginLaunched(); }
  static bool CurlLoaded() {
    // RTLD_NOLOAD makes `dlopen` return a handle only if the library is already in the process;
    // without it the question itself would load libcurl. A non-null handle adds a reference, which
    // must be given back.
    void* library = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD);
    if (library != nullptr) dlclose(library);  // drops only the reference this look took
    return library != nullptr;
  }
  // Points the packaged scene "Main" at a boot plugin that the package may not have.
  void BootPlugin(const std::string& plugin) {
    // Overwrites the packaged scene, not the source, so it belongs in the `edit` step of `Boot`.
    // The empty manifest list leaves the boot with no manifest to load before it tries the plugin.
    qvtest::WriteFile(temp_ / "content" / "Scenes" / "Main.json",
                      R"({"objects": [{"name": "GameBoot", "components": [{"type": "GameBoot",
                         "fields": {"bootManifests": [], "bootLuaPlugin": ")" +
                          plugin + R"("}}]}]})");
  }
};

TEST_F(BootSequenceTest, FirstLaunchStoresTheVersionDeletesThePackageAndRunsTheBootPlugin) {
  // The web layer loads libcurl for the first web request only (no test here sends one).
  EXPECT_FALSE(CurlLoaded()) << "no program links libcurl";
  Boot();
  // Written before the first frame, so the boot finds a package file although this data folder has
  // no stored version yet. That combination is what makes it delete the file.
  qvtest::WriteFile(PackagePath(), R"({"Manifests": []})");
  ASSERT_TRUE(FramesUntil([&] { return Launched(); }));
  EXPECT_EQ(qv::GameLocalDB::INSTANCE()->GetValue("GameBootVersion"), "1.0.0");
  EXPECT_FALSE(fs::exists(PackagePath()));
  EXPECT_TRUE(log_.Contains("gamemain is running"));
  EXPECT_TRUE(log_.Contains("hello from a signed, encrypted script file"));
  EXPECT_TRUE(qv::GameResLoader::INSTANCE()->IsAssetBundleLoaded("ui", "GameRes")) << "the boot manifest loaded";
  EXPECT_EQ(engine::GameObject::FindWithTag("BootLoading"), nullptr);
  // The scripts end the start-up a little after the launch flag is set, so the component needs
  // these extra frames to disappear.
  Frames(2);
  EXPECT_EQ(engine().FindObjectOfType<qv::PreLoader>(true), nullptr) << "the scripts ended the start-up";
  EXPECT_TRUE(log_.Contains("start-up ended"));
  EXPECT_EQ(qv::GameLocalDB::INSTANCE()->GetValue("DemoLaunches"), "1") << "the boot plugin reached the bound classes";
  EXPECT_TRUE(log_.Contains("demo canvas up: DemoCanvas(Clone), progress 0.7"));
  EXPECT_FALSE(log_.Contains("No loaded bundle holds")) << "every sprite of the demo canvas was found";
  // The screen shows the canvas: its backdrop is not the cleared black.
  std::unique_ptr<engine::Texture2D> screen = engine::ReadScreenPixels();
  const auto& px = screen->pixels();
  // Pixels are stored as bytes in red, green, blue order, so index 2 is the blue of the first
  // pixel; a screen that was only cleared to black would give 0.
  EXPECT_GT(static_cast<int>(px[2]), 20) << "blue of the top-left pixel";
  for (const char* stage : {"BOOT_PreUnload", "BOOT_LuaSetup", "BOOT_VersionCheck", "BOOT_MANIFEST", "BOOT_Lua"}) {
    auto stats = qv::GamePerf::GetPerfList(stage);
    auto it = std::find_if(stats.begin(), stats.end(), [&](const auto& st) { return st.key == stage; });
    ASSERT_NE(it, stats.end()) << stage;
    // The recorded key joins the outer timer and the stage, for example "BOOT_BOOT_LuaSetup". A
    // stage timed outside BOOT would have another real key even though its short key matches.
    EXPECT_EQ(it->realKey, std::string("BOOT_") + stage) << "timed inside BOOT";
    EXPECT_EQ(it->totalTimes, 1);
  }
  EXPECT_FALSE(CurlLoaded()) << "a boot from packaged content sends no web request";
}

TEST_F(BootSequenceTest, TheStartUpStartsAttributionAndTheBootSwitchesUiAssembliesToCustomLoading) {
  // The build settings are changed in the source copy, so the keys travel through the packager to
  // the running application as they would in a build.
  auto content = nlohmann::json::parse(qvtest::ReadFile(temp_ / "source" / "content.json"));
  content["buildSetting"]["attributionDevKey"] = "dev-key-of-the-build";
  content["buildSetting"]["attributionProjectId"] = "project-7";
  qvtest::WriteFile(temp_ / "source" / "content.json", content.dump());
  Boot();
  engine::AndroidSimulator& sdk = engine::AndroidSimulator::Current();
  // The Java calls get their answers after `Boot` and before the first frame: the engine is in
  // place, and the start-up has not called the SDK yet.
  sdk.SetStaticResult(qv::AttributionSdk::ANDROID_CLASS_NAME, "init",
                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", engine::JavaValue());
  sdk.SetStaticResult(qv::AttributionSdk::ANDROID_CLASS_NAME, "start", "()V", engine::JavaValue());
  // The pair of checks around the frames shows that the boot itself makes the switch; a mode that
  // was Custom from the beginning would fail here.
  EXPECT_EQ(qv::UIAssemblyCache::LoadMode(), qv::UIAssemblyLoadMode::Direct);

  ASSERT_TRUE(FramesUntil([&] { return Launched(); }));
  std::vector<std::string> methods;
  for (const auto& call : sdk.calls()) methods.push_back(call.className + "." + call.method);
  const std::string sdkClass = qv::AttributionSdk::ANDROID_CLASS_NAME;
  // Comparing the whole call list also proves the order, init before start, and that no other Java
  // call was made.
  ASSERT_EQ(methods, (std::vector<std::string>{sdkClass + ".init", sdkClass + ".start"})) << "started once";
  EXPECT_EQ(sdk.calls()[0].args,
            (std::vector<engine::JavaValue>{"dev-key-of-the-build", engine::Application::identifier(), "GameSDK"}));
  EXPECT_EQ(qv::UIAssemblyCache::LoadMode(), qv::UIAssemblyLoadMode::Custom);
}

TEST_F(BootSequenceTest, TheStartUpComponentClearsTheScreenWhenItIsCreated) {
  // Red is set first so that black afterwards can only come from the component; no frame runs
  // between creation and check.
  engine::GL::Clear(true, true, {1, 0, 0, 1});
  engine().CreateGameObject("Start")->AddComponent<qv::PreLoader>();
  EXPECT_EQ(engine::ScreenClearColor(), (engine::Color{0, 0, 0, 1}));
}

TEST_F(BootSequenceTest, SameVersionReadsThePackageOrGoesOnWithout) {
  struct Case {
    const char* name;
    const char* package;  // null: no file
    bool keptAfterBoot;
  };
  // The boot goes on in all three cases. Only a readable package survives; the unreadable one is
  // deleted, and where there was none, none is created.
  const Case cases[] = {
      {"no package", nullptr, false},
      {"a package naming the boot manifest", R"({"Manifests": [{"Name": "GameRes", "Urls": ["GameRes"]}]})", true},
      {"a package that does not parse", "{not json", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name is also the data folder, so a database or package left by one case cannot
    // reach the next.
    Boot(c.name);
    // Stored before the first frame, this makes the boot see its own version and skip the
    // first-launch path, which would delete the package whatever it holds.
    qv::GameLocalDB::INSTANCE()->SetValue("GameBootVersion", "1.0.0");
    if (c.package) qvtest::WriteFile(PackagePath(), c.package);
    ASSERT_TRUE(FramesUntil([&] { return Launched(); }));
    EXPECT_EQ(fs::exists(PackagePath()), c.keptAfterBoot);
  }
  EXPECT_TRUE(log_.Contains("unreadable and was deleted"));
}

TEST_F(BootSequenceTest, AFailedLaunchRestartsTheBootAndTheNewStartUpComponentReplacesTheOld) {
  // The packaged scene names a plugin that does not exist, so each launch fails while the rest of
  // the boot works.
  Boot("data", [&] { BootPlugin("nosuchplugin"); });
  ASSERT_TRUE(FramesUntil([&] { return engine().GetActiveScene().name() == "Main"; }));
  engine::Ref<qv::PreLoader> first = engine().FindObjectOfType<qv::PreLoader>(true);
  ASSERT_TRUE(first);
  // Both traces are planted only once Main is active, so their removal can be put down to the
  // failed launch and the restart.
  qv::GameLocalDB::INSTANCE()->SetValue("PreLoadVersion", "7");
  qvtest::WriteFile(PackagePath(), R"({"Manifests": []})");
  // The reference turns false when its object is destroyed, so this waits for the replacement
  // without touching a dead component.
  ASSERT_TRUE(FramesUntil([&] { return !first; })) << "the restarted start-up destroys the first component";
  EXPECT_FALSE(Launched());
  EXPECT_EQ(qv::GameLocalDB::INSTANCE()->GetValue("PreLoadVersion"), "");
  EXPECT_FALSE(fs::exists(PackagePath()));
  EXPECT_EQ(engine().FindObjectsOfType<qv::PreLoader>(true).size(), 1u);
}

// A script bundle that is broken in the package itself: the boot restarts twice, then stops
// for good, and nothing runs the boot again.
TEST_F(BootSequenceTest, ABootPluginThatNeverLaunchesStopsAfterThreeBoots) {
  // The error is written into the source and packaged normally, so the script loads as valid
  // content and fails only when it runs.
  qvtest::WriteFile(temp_ / "source/LuaPlugins/gamemain/main.lua", "error('the main script cannot start')");
  Boot();
  // Twice the usual frame limit, because several complete boots have to pass before the restarts
  // are used up.
  ASSERT_TRUE(FramesUntil([] { return LuaManager::BootRestartsExhausted(); }, 600));
  EXPECT_EQ(log_.Count("the main script cannot start"), LuaManager::kMaxFailedLaunches);
  // One less than the failures, since the last failure stops the boot: with a limit of 3 there are
  // 3 errors, 2 restarts and 1 final message.
  EXPECT_EQ(log_.Count("restarting the boot"), LuaManager::kMaxFailedLaunches - 1);
  EXPECT_EQ(log_.Count("the boot is not restarted again"), 1);
  // Clearing the log makes the following zero count cover just the next 120 frames, not the
  // failures already counted.
  log_.Clear();
  Frames(120);
  EXPECT_EQ(log_.Count("LaunchPlugin failed"), 0) << "no boot runs again";
  EXPECT_FALSE(Launched());
}

TEST_F(BootSequenceTest, TheUnloadingRoutineKeepsOnlyMainAndPreLoading) {
  // Main and PreLoading are replaced by plain scenes, so no packaged boot object runs there and
  // unloads scenes before the test does.
  SetScene("scenes/Main.json", R"({"objects": []})");
  SetScene("scenes/PreLoading.json", R"({"objects": [{"name": "p"}]})");
  SetScene("scenes/Extra1.json", R"({"objects": [{"name": "x1"}]})");
  SetScene("scenes/Extra2.json", R"({"objects": [{"name": "x2"}]})");
  auto content = nlohmann::json::parse(qvtest::ReadFile(temp_ / "source" / "content.json"));
  // A scene can be loaded by name only if the build lists it, so the extra scenes are added here.
  // Start stays first because `Boot` loads index 0.
  content["scenes"] = {"scenes/Start.json", "scenes/Main.json", "scenes/PreLoading.json", "scenes/Extra1.json",
                       "scenes/Extra2.json"};
  qvtest::WriteFile(temp_ / "source" / "content.json", content.dump());
  Boot();
  ASSERT_TRUE(FramesUntil([&] { return engine().GetActiveScene().name() == "Main"; }));
  for (const char* name : {"PreLoading", "Extra1", "Extra2"}) engine().LoadScene(name, engine::LoadSceneMode::Additive);
  Frames(1);
  // Main plus the three additive scenes; Start is no longer loaded. This guards the final check
  // against passing because the extras never loaded.
  ASSERT_EQ(engine().sceneCount(), 4);
  GameBoot* boot = engine::GameObject::Create("driver")->AddComponent<GameBoot>();
  // The handle is kept so that the test can poll `done()`; unloading takes frames, and the routine
  // moves on only while they run.
  engine::Routine unload = boot->UnloadAllScenesExceptMainAndPreloading();
  boot->StartCoroutine(unload);
  ASSERT_TRUE(FramesUntil([&] { return unload.done(); }));
  std::vector<std::string> names;
  for (const auto& s : engine().loadedScenes()) names.push_back(s.name());
  EXPECT_EQ(names, (std::vector<std::string>{"Main", "PreLoading"}));
}

}  // namespace

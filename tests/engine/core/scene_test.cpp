/*
 * Builds scenes and templates from JSON and checks the objects, the list of loaded scenes and the
 * clocks that result. Each test writes its scene files to a temporary folder and adds them to the
 * build list, whose order gives the scene indices. Asynchronous loads and unloads are requested
 * first and take effect when a frame runs, so the tests look both before and after Frames.
 */
#include "engine/core/scene_builder.h"

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/core/reflection.h"
#include "engine/core/template.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using engine::LoadSceneMode;

class Configured : public engine::Behaviour {
 public:
  std::string label;
  int count = 0;
  std::vector<std::string> names;
  engine::Ref<GameObject> target;
  bool awokeWithTarget = false;
  // Records whether the reference was already resolved at the moment Awake ran, which cannot be
  // told afterwards from target alone.
  void Awake() override { awokeWithTarget = static_cast<bool>(target); }
  void Bump(int by, const std::string& why) {
    count += by;
    label = why;
  }
};

class SceneTest : public qvtest::EngineTest {
 protected:
  SceneTest() {
    engine::TypeRegistry::Register<Configured>("Configured")
        .Field("label", &Configured::label)
        .Field("count", &Configured::count)
        .Field("names", &Configured::names)
        .Field("target", &Configured::target)
        .Method("Bump", &Configured::Bump);
  }
  // Writes the JSON to disk and appends it to the build list, keeping the entries already there.
  // The first call in a test therefore gives index 0, the next 1, and so on.
  void Scene(const std::string& name, const std::string& json) {
    qvtest::WriteFile(temp_ / (name + ".json"), json);
    auto scenes = engine().buildScenes();
    scenes.push_back({name, (temp_ / (name + ".json")).string()});
    engine().SetBuildScenes(scenes);
  }
};

TEST_F(SceneTest, SceneBuiltThroughTheRegistryWithFieldsAndReferences) {
  // The reference "t" points to a child that appears later in the text and is inactive, so it
  // cannot be resolved while reading straight through. The unknown component type is logged but
  // does not stop the scene from loading.
  Scene("Main", R"({"objects": [
    {"name": "Boot", "tag": "BootLoading", "components": [
      {"type": "Configured", "fields": {"label": "hi", "count": 3, "names": ["a", "b"], "target": {"ref": "t"}}}],
     "children": [{"name": "Child", "id": "t", "active": false}]},
    {"name": "Broken", "components": [{"type": "NoSuchType"}]}
  ]})");
  engine().LoadScene("Main");
  Frames(1);
  GameObject* boot = GameObject::FindWithTag("BootLoading");
  ASSERT_NE(boot, nullptr);
  auto* c = boot->GetComponent<Configured>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->label, "hi");
  EXPECT_EQ(c->count, 3);
  EXPECT_EQ(c->names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(c->target.get(), boot->transform()->Find("Child")->gameObject());
  EXPECT_TRUE(c->awokeWithTarget) << "references resolve before Awake";
  EXPECT_TRUE(log_.Contains("NoSuchType"));
  EXPECT_EQ(engine().GetActiveScene().name(), "Main");
  EXPECT_EQ(engine().GetActiveScene().buildIndex(), 0);

  const engine::TypeInfo* info = engine::TypeRegistry::TypeOf(*c);
  ASSERT_NE(info, nullptr);
  // Arguments are passed as text and converted to the parameter types: "4" becomes 4, and the
  // loaded count of 3 rises to 7.
  EXPECT_TRUE(info->Invoke(*c, "Bump", {"4", "because"}));
  EXPECT_EQ(c->count, 7);
  // A text that is not a number throws, whereas an unknown method name just returns false.
  EXPECT_THROW(info->Invoke(*c, "Bump", {"x", "y"}), std::invalid_argument);
  EXPECT_FALSE(info->Invoke(*c, "Nope", {}));
}

TEST_F(SceneTest, SingleAndAdditiveLoadsAsyncUnloadAndEnumeration) {
  Scene("Start", R"({"objects": [{"name": "s"}]})");
  Scene("Main", R"({"objects": [{"name": "m"}]})");
  Scene("Extra", R"({"objects": [{"name": "x"}]})");
  engine().LoadScene(0);
  Frames(1);
  auto op = engine().LoadSceneAsync("Main", LoadSceneMode::Single);
  ASSERT_NE(op, nullptr);
  // The load is only requested here; the next frame carries it out.
  EXPECT_FALSE(op->isDone());
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.f);
  // The Single load replaced "Start", so one scene is left and not two.
  EXPECT_EQ(engine().sceneCount(), 1);
  // Index 2 is "Extra", the third scene added above.
  auto add = engine().LoadSceneAsync(2, LoadSceneMode::Additive);
  Frames(1);
  ASSERT_EQ(engine().sceneCount(), 2);
  EXPECT_EQ(engine().loadedScenes()[1].name(), "Extra");
  EXPECT_EQ(engine().GetActiveScene().name(), "Main") << "additive loads keep the active scene";

  auto unload = engine().UnloadSceneAsync("Extra");
  ASSERT_NE(unload, nullptr);
  // The unload also waits for a frame, so its object can still be found.
  EXPECT_NE(GameObject::Find("x"), nullptr);
  Frames(1);
  EXPECT_TRUE(unload->isDone());
  EXPECT_EQ(GameObject::Find("x"), nullptr);
  EXPECT_EQ(engine().sceneCount(), 1);
  EXPECT_EQ(engine().UnloadSceneAsync("Extra"), nullptr) << "not loaded";
  // A scene that is not in the build list gives no operation, so callers must check for null
  // before using the result.
  EXPECT_EQ(engine().LoadSceneAsync("Unknown"), nullptr);
}

TEST_F(SceneTest, TemplatesInstantiateWithOrWithoutParent) {
  engine::Template templ("Item", nlohmann::json::parse(R"({"name": "Item", "components": [{"type": "Configured",
      "fields": {"count": 1}}], "children": [{"name": "Icon"}]})"));
  // The same template is used twice, first at the top level and then under a parent, so making one
  // copy must not use it up.
  GameObject* free = engine().Instantiate(templ);
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->name(), "Item(Clone)");
  EXPECT_EQ(free->transform()->parent(), nullptr);
  EXPECT_EQ(free->GetComponent<Configured>()->count, 1);
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = engine().Instantiate(templ, parent->transform());
  EXPECT_EQ(child->transform()->parent(), parent->transform());
  EXPECT_NE(child->transform()->Find("Icon"), nullptr);
}

TEST_F(SceneTest, ClocksAdvanceScaleAndJump) {
  auto* clock = engine().manualClock();
  ASSERT_NE(clock, nullptr);
  EXPECT_GT(engine().realtimeSinceStartup(), 0.0) << "real time starts above 0";
  // 10 frames of 0.1 s bring game time to 1.0.
  Frames(10, 0.1);
  EXPECT_NEAR(engine().time(), 1.0, 1e-9);
  EXPECT_EQ(engine().frameCount(), 10);
  EXPECT_NEAR(engine().deltaTime(), 0.1, 1e-9);
  engine().set_timeScale(0);
  Frames(5, 0.1);
  EXPECT_NEAR(engine().time(), 1.0, 1e-9) << "time scale 0 freezes game time";
  // Unscaled time goes on through the 5 frozen frames: 1.0 + 0.5 = 1.5.
  EXPECT_NEAR(engine().unscaledTime(), 1.5, 1e-9);
  int64_t utc = engine().UtcNowMilliseconds();
  int32_t tick = engine().TickCount();
  // Suspend(30) moves both the UTC clock and the tick counter by 30000 ms without running a frame.
  clock->Suspend(30);
  EXPECT_EQ(engine().UtcNowMilliseconds(), utc + 30000);
  EXPECT_EQ(engine().TickCount(), tick + 30000);
  clock->SetUtcMilliseconds(0);
  EXPECT_EQ(engine().UtcNowMilliseconds(), 0);
}

TEST(TickCount, WrapsAsASigned32BitCounter) {
  EXPECT_EQ(engine::TickCountFrom(0, 0x7FFFFFFF), 0x7FFFFFFF);
  // 0.001 s is 1 ms, and 0x7FFFFFFF + 1 passes the largest signed 32-bit value and wraps to the
  // smallest.
  EXPECT_EQ(engine::TickCountFrom(0.001, 0x7FFFFFFF), INT32_MIN);
  // The LL makes the sum 64 bits wide, so 2 to the 32nd itself is passed and its low 32 bits are
  // 0. Without it the sum would already wrap to 0 before the call.
  EXPECT_EQ(engine::TickCountFrom(0, 0xFFFFFFFFLL + 1), 0);
}

TEST_F(SceneTest, ApplicationFoldersComeFromTheHost) {
  EXPECT_EQ(engine::Application::persistentDataPath(), (temp_ / "persistent").string());
  EXPECT_TRUE(engine::Application::isPlaying());
  EXPECT_TRUE(engine().IsMainThread());
  // Starts as true so that the false below can only come from the thread. The join must come
  // before the read, since both touch this variable.
  bool other = true;
  std::thread([&] { other = engine().IsMainThread(); }).join();
  EXPECT_FALSE(other);
}

}  // namespace

/*
 * Pins down the order in which components receive their lifecycle calls over creation, activation,
 * frames, scene loads and destruction. Recorder writes each call to a log owned by the fixture,
 * and the tests drain that log between steps to see exactly what one step caused. Activation and
 * immediate destruction deliver their calls at once, while Start, the updates and ordinary
 * destruction need a frame to run. Other small components throw, spawn objects or try to
 * reactivate themselves to test the edges of that order.
 */
#include "engine/core/component.h"

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;

// Set by the fixture for its lifetime, since components have no other way to reach the test's log.
std::vector<std::string>* g_events = nullptr;

// Records every lifecycle call as "<object>.<hook>".
class Recorder : public engine::Behaviour {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { g_events->push_back(gameObject()->name() + "." + hook); }
};

class LifecycleTest : public qvtest::EngineTest {
 protected:
  LifecycleTest() { g_events = &events; }
  ~LifecycleTest() override {
    // The engine has to go first: hooks that run while it tears down its objects still write
    // through g_events into events, which is destroyed before the base class's members.
    engine_.reset();
    g_events = nullptr;
  }
  // Returns the log and empties it in one step, so the next expectation sees only what happened in
  // between.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
  std::vector<std::string> events;
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, OrderOverFrames) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"})) << "Awake and OnEnable on creation";
  Frames(1);
  EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.LateUpdate"})) << "Start before the first Update";
  Frames(1);
  EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate"}));
  engine().Destroy(go);
  // Destroy only marks the object here; it still gets a full frame of updates before OnDisable and
  // OnDestroy.
  EXPECT_TRUE(Take().empty());
  Frames(1);
  EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, CreatedInactiveAwakesOnFirstActivationOnly) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  // A frame passes while the object is inactive, and the component is not even awakened.
  Frames(1);
  EXPECT_TRUE(Take().empty());
  go->SetActive(true);
  EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"})) << "SetActive delivers synchronously";
  go->SetActive(false);
  EXPECT_EQ(Take(), (V{"a.OnDisable"}));
  go->SetActive(true);
  EXPECT_EQ(Take(), (V{"a.OnEnable"})) << "no second Awake";
  // Disabling the component alone also delivers OnDisable at once, with its object still active.
  r->set_enabled(false);
  EXPECT_EQ(Take(), (V{"a.OnDisable"}));
  // No frame has run while the component was enabled, so its Start is still outstanding here and
  // must stay so.
  Frames(1);
  EXPECT_TRUE(Take().empty()) << "a disabled behaviour gets no Start or Update";
}

TEST_F(LifecycleTest, OnDestroyOnlyAfterAwake) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  engine().DestroyImmediate(go);
  // The component never woke up, so it gets neither OnDisable nor OnDestroy.
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, InactiveParentHidesSubtree) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent->transform());
  parent->SetActive(false);
  child->AddComponent<Recorder>();
  EXPECT_TRUE(Take().empty());
  // The child's own flag stays true; only its state in the hierarchy follows the parent, so
  // reactivating the parent is enough to wake it.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (V{"c.Awake", "c.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(Take(), (V{"c.OnDisable"}));
}

TEST_F(LifecycleTest, KeptObjectsSurviveSingleModeLoad) {
  engine().SetBuildScenes({{"One", (temp_ / "one.json").string()}, {"Two", (temp_ / "two.json").string()}});
  // The scenes were registered by path before these files existed; they only have to be there when
  // a load reads them.
  qvtest::WriteFile(temp_ / "one.json", R"({"objects": [{"name": "inOne"}]})");
  qvtest::WriteFile(temp_ / "two.json", R"({"objects": [{"name": "inTwo"}]})");
  engine().LoadScene("One");
  Frames(1);
  GameObject* kept = GameObject::Create("kept");
  kept->AddComponent<Recorder>();
  engine().DontDestroyOnLoad(kept);
  // Differs from the kept object only in not being passed to DontDestroyOnLoad.
  GameObject* lost = GameObject::Create("lost");
  lost->AddComponent<Recorder>();
  Take();
  engine().LoadScene("Two");
  Frames(1);
  EXPECT_FALSE(kept->destroyed());
  EXPECT_EQ(GameObject::Find("inOne"), nullptr);
  EXPECT_NE(GameObject::Find("inTwo"), nullptr);
  auto ev = Take();
  // Searches for single entries instead of comparing the whole log, because frame calls of both
  // recorders may be mixed in.
  EXPECT_NE(std::find(ev.begin(), ev.end(), "lost.OnDestroy"), ev.end());
  EXPECT_EQ(std::find(ev.begin(), ev.end(), "kept.OnDestroy"), ev.end());
}

// A component that creates another one while being updated.
class Spawner : public engine::Behaviour {
 public:
  void Update() override {
    // The flag limits this to one object; otherwise another "late" would appear in the second
    // frame and disturb the expected log.
    if (!spawned_) GameObject::Create("late")->AddComponent<Recorder>();
    spawned_ = true;
  }
  bool spawned_ = false;
};

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
  GameObject::Create("s")->AddComponent<Spawner>();
  Frames(1);
  // Awake and OnEnable run inside the spawner's Update, but the new component gets no LateUpdate
  // in that frame, since its Start has not run yet.
  EXPECT_EQ(Take(), (V{"late.Awake", "late.OnEnable"}));
  Frames(1);
  EXPECT_EQ(Take(), (V{"late.Start", "late.Update", "late.LateUpdate"}));
}

class Thrower : public engine::Behaviour {
 public:
  void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  // The throwing object is created before the recorder, whose calls must nevertheless arrive
  // complete.
  GameObject::Create("t")->AddComponent<Thrower>();
  GameObject::Create("a")->AddComponent<Recorder>();
  Take();
  Frames(1);
  EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.LateUpdate"}));
  EXPECT_TRUE(log_.Contains("boom"));
}

class FocusProbe : public engine::Behaviour {
 public:
  void OnApplicationFocus(bool f) override { g_events->push_back(f ? "focus" : "blur"); }
  void OnApplicationPause(bool p) override { g_events->push_back(p ? "pause" : "resume"); }
  void OnApplicationQuit() override { g_events->push_back("quit"); }
};

TEST_F(LifecycleTest, ApplicationEventsReachComponents) {
  GameObject::Create("f")->AddComponent<FocusProbe>();
  engine().SetApplicationFocus(false);
  engine().SetApplicationPause(true);
  engine().SetApplicationPause(false);
  engine().Quit();
  // No frame is run in between, so the notifications must have been delivered directly by the
  // engine calls.
  EXPECT_EQ(Take(), (V{"blur", "pause", "resume", "quit"}));
  EXPECT_FALSE(engine().isPlaying());
}

}  // namespace

namespace {

// Shows its object again when it is destroyed, as a component restoring a saved state might.
class ShowsOnDestroy : public engine::Behaviour {
 public:
  void OnDestroy() override { gameObject()->SetActive(true); }
};

TEST_F(LifecycleTest, AnObjectBeingDestroyedCannotBeActivatedAgain) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<ShowsOnDestroy>();
  go->AddComponent<Recorder>();
  // Deactivating first gets OnDisable out of the way and makes the later SetActive(true) a real
  // change, which would bring an OnEnable if it were allowed.
  go->SetActive(false);
  Take();
  engine().DestroyImmediate(go);
  EXPECT_EQ(Take(), (V{"a.OnDestroy"})) << "no OnEnable after the component's OnDestroy";
}

}  // namespace

/*
 * Covers what objects are told when the hierarchy changes, how points pass through nested
 * transforms, and when the after-load hook runs. Probe components write their notifications to a
 * shared log that the fixture owns, and the tests compare its exact order. The loading test uses a
 * component that builds a summary from its resolved references and throws if the lifecycle got
 * ahead of it.
 */
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_builder.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Components reach the log through this pointer, which is set only while a fixture exists; a probe
// notified outside that time would dereference null.
std::vector<std::string>* g_events = nullptr;

// Writes the hierarchy notifications its object gets into the log.
class HookProbe : public engine::Behaviour {
 public:
  void OnBeforeTransformParentChanged() override { g_events->push_back(name() + ":before"); }
  void OnTransformParentChanged() override { g_events->push_back(name() + ":parent"); }
  void OnTransformChildrenChanged() override { g_events->push_back(name() + ":children"); }
};

// Derives a field from the stored ones once the document is read and its references resolved.
class Loaded : public engine::Behaviour, public engine::SerializationCallbackReceiver {
 public:
  std::vector<engine::Ref<GameObject>> targets;
  std::string summary;
  bool awake = false;
  void Awake() override { awake = true; }
  void OnAfterDeserialize() override {
    // Turns a wrong order into an exception, whose message the test then looks for in the log.
    if (awake) throw std::logic_error("the lifecycle ran before the after-load hook");
    // A reference that did not resolve adds "-", so its position stays visible in the summary.
    for (const auto& t : targets) summary += t ? t->name() : std::string("-");
    if (summary == "boom") throw std::runtime_error("bad data");
  }
};

class HierarchyHooksTest : public qvtest::EngineTest {
 protected:
  HierarchyHooksTest() {
    g_events = &events;
    engine::TypeRegistry::Register<Loaded>("HooksLoaded").Field("targets", &Loaded::targets);
  }
  ~HierarchyHooksTest() override { g_events = nullptr; }
  std::vector<std::string> events;
};

TEST_F(HierarchyHooksTest, ParentsAndChildrenHearOfHierarchyChanges) {
  GameObject* a = engine().CreateGameObject("A");
  GameObject* b = engine().CreateGameObject("B");
  a->AddComponent<HookProbe>();
  b->AddComponent<HookProbe>();
  GameObject* child = engine().CreateGameObject("C", a->transform());
  child->AddComponent<HookProbe>();
  GameObject* grandchild = engine().CreateGameObject("D", child->transform());
  grandchild->AddComponent<HookProbe>();
  // C and D were created under a parent, so A and C hear of a new child. C's own probe was added
  // after its placement and therefore reports nothing for itself.
  EXPECT_EQ(events, (std::vector<std::string>{"A:children", "C:children"}));

  events.clear();
  child->transform()->SetParent(b->transform());
  // The moved object and its descendant are told before and after the move; the old parent hears
  // next and the new parent last.
  EXPECT_EQ(events,
            (std::vector<std::string>{"C:before", "D:before", "C:parent", "D:parent", "A:children", "B:children"}));

  events.clear();
  GameObject* second = engine().CreateGameObject("E", b->transform());
  // Drops the "B:children" that creating E under B has just caused.
  events.clear();
  second->transform()->SetAsFirstSibling();
  EXPECT_EQ(b->transform()->GetChild(0), second->transform());
  engine().DestroyImmediate(second);
  // One notification comes from the reordering and one from the destruction. E carries no probe,
  // so only B reports.
  EXPECT_EQ(events, (std::vector<std::string>{"B:children", "B:children"}));

  events.clear();
  b->SetActive(false);  // inactive objects hear nothing: C and D only once they are active again
  child->transform()->SetParent(nullptr);
  // No "before" entries appear, because C and D are still inactive under B when the move starts.
  // At the root they are active again and hear the second half.
  EXPECT_EQ(events, (std::vector<std::string>{"C:parent", "D:parent"}));
}

TEST_F(HierarchyHooksTest, PointsGoThroughTheWholeChainOfPlacements) {
  // A child turned a quarter about z under a parent stretched along x: the child's x axis points
  // along the parent's y, which the stretch does not touch.
  GameObject* parent = engine().CreateGameObject("P");
  parent->transform()->localPosition = {10, 0, 0};
  parent->transform()->localScale = {2, 1, 1};
  GameObject* child = engine().CreateGameObject("C", parent->transform());
  child->transform()->localRotation = engine::Quaternion::Euler(0, 0, 90);
  const Vector3 world = child->transform()->TransformPoint({1, 0, 0});
  // The point (1, 0, 0) turns into (0, 1, 0), keeps y under the scale (2, 1, 1), and moves by 10
  // along x to (10, 1, 0).
  EXPECT_NEAR(world.x, 10, 1e-4f);
  EXPECT_NEAR(world.y, 1, 1e-4f);
  const Vector3 back = child->transform()->InverseTransformPoint(world);
  EXPECT_NEAR(back.x, 1, 1e-4f);
  EXPECT_NEAR(back.y, 0, 1e-4f);
  const Vector3 viaMatrix = child->transform()->localToWorldMatrix().MultiplyPoint3x4({1, 0, 0});
  EXPECT_NEAR(viaMatrix.y, 1, 1e-4f);

  // A flattened axis: what can be undone is.
  parent->transform()->localScale = {0, 1, 1};
  const Vector3 flat = child->transform()->InverseTransformPoint({10, 3, 0});
  EXPECT_TRUE(flat.finite());
  // A scale of 0 has no reciprocal; the inverse holds 0 there instead of infinity, which keeps
  // results finite.
  EXPECT_EQ(engine::Matrix4x4::Scale({0, 1, 1}).inverse().m[0][0], 0);
  const Vector3 projected = engine::Matrix4x4::Perspective(90, 1, 1, 100).MultiplyPoint({1, 1, -2});
  // With a 90 degree view and aspect 1, x is divided only by the depth: 1 / 2 = 0.5.
  EXPECT_NEAR(projected.x, 0.5f, 1e-4f);
}

TEST_F(HierarchyHooksTest, AfterLoadHooksRunOnceReferencesAreResolvedAndBeforeTheLifecycle) {
  // Holder refers to objects that come later in the document, so its hook can only see them if
  // references are resolved after the objects are created. Broken points to the object named
  // "boom", which makes its hook throw.
  engine().LoadSceneFromJson("S", R"({"objects": [
      {"name": "Holder", "components": [{"type": "HooksLoaded", "fields": {"targets": [{"ref": "b"}, {"ref": "nowhere"}, {"ref": "a"}]}}]},
      {"name": "First", "id": "a"}, {"name": "Second", "id": "b"},
      {"name": "boom", "id": "x"},
      {"name": "Broken", "components": [{"type": "HooksLoaded", "fields": {"targets": [{"ref": "x"}]}}]}]})",
                             engine::LoadSceneMode::Single);
  auto* loaded = engine::GameObject::Find("Holder")->GetComponent<Loaded>();
  ASSERT_NE(loaded, nullptr);
  // "b" gives Second, the unknown "nowhere" gives the dash, and "a" gives First, in the order of
  // the references.
  EXPECT_EQ(loaded->summary, "Second-First");
  EXPECT_TRUE(loaded->awake);
  EXPECT_FALSE(log_.Contains("the lifecycle ran before"));
  EXPECT_TRUE(log_.Contains("object \"Broken\": after loading: bad data"));
  EXPECT_NE(engine::GameObject::Find("Broken"), nullptr);  // the object is kept, as loaded
}

}  // namespace

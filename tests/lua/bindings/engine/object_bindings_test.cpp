/*
 * Drives game objects, transforms, components and templates from Lua and checks the outcome from
 * both the script and the host. Scripts keep objects in globals, so later chunks and C++ reads
 * reach the same ones, even after those have been destroyed. Object.Destroy takes effect when a
 * frame runs, so the tests call Frames(1) between destroying an object and expecting it gone,
 * while DestroyImmediate needs no frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/template.h"
#include "engine/luart/lua_class.h"
#include "engine_bindings_fixture.h"

namespace enginebindings {
namespace {

using ::testing::HasSubstr;

// A component type that scenes can carry and scripts know, as the program's own components are.
class Probe : public engine::Behaviour {};
// One that scripts have no class for: it reaches them as a Component.
class Unbound : public engine::Behaviour {};

// Adds two component types to the engine and a script class for one of them, so that lookups by
// type name can be tested with and without a matching Lua class.
class ObjectBindingsTest : public EngineBindingsTest {
 protected:
  ObjectBindingsTest() {
    // The static initializer runs once per process, however many tests construct this fixture, so
    // the type names are registered a single time.
    static const bool registered = [] {
      engine::TypeRegistry::Register<Probe>("EngineBindingsProbe");
      engine::TypeRegistry::Register<Unbound>("EngineBindingsUnbound");
      return true;
    }();
    (void)registered;
    // This belongs to a Lua state, and each test has a new one, so it is repeated for every
    // fixture. The base constructor has already run, so L() is usable here.
    engine::LuaClass<Probe>(L(), "EngineBindingsProbe").Base<engine::Behaviour>();
  }
};

TEST_F(ObjectBindingsTest, GameObjectsAreCreatedFoundAndSwitchedOff) {
  ASSERT_TRUE(Run(R"(
    made = GameObject("Hero")
    other = GameObject.Create("Sidekick", made.transform)
    found = GameObject.Find("Hero") == made
    unnamed = GameObject().name
    made.tag = "Player"
    tagged = GameObject.FindWithTag("Player") == made and made:CompareTag("Player")
    made.layer = 5
    made:SetActive(false)
    hidden = GameObject.Find("Hero") == nil and not made.activeSelf and not other.activeInHierarchy
    stillSelf = other.activeSelf
  )"));
  EXPECT_EQ(Eval("found"), "true");
  EXPECT_EQ(Eval("unnamed"), "New Game Object");
  EXPECT_EQ(Eval("tagged"), "true");
  // This joins three facts: Find skips an inactive object, the object's own flag is off, and its
  // child is inactive through the parent. The child's own flag stays on, which is what stillSelf
  // shows.
  EXPECT_EQ(Eval("hidden"), "true");
  EXPECT_EQ(Eval("stillSelf"), "true");
  engine::GameObject* sidekick = engine().FindByName("Sidekick");
  EXPECT_EQ(sidekick, nullptr);  // objects under an inactive parent are not found
  // The host reads the object behind the script's global, to see that the script's writes reached
  // the engine and that the second argument of Create became the parent.
  engine::GameObject* made = *Globals().Get<engine::GameObject*>("made");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->layer, 5);
  EXPECT_FALSE(made->activeSelf());
  EXPECT_EQ(made->transform()->childCount(), 1);
}

TEST_F(ObjectBindingsTest, DestroyedObjectsReadAsNilAndTheirMembersFail) {
  ASSERT_TRUE(Run(R"(
    go = GameObject("Doomed")
    keep = go.transform
    id = go:GetInstanceID()
    Object.Destroy(go)
    aliveThisFrame = go.name
  )"));
  // Destroy only marks the object, so its name can still be read in the rest of the chunk.
  EXPECT_EQ(Eval("aliveThisFrame"), "Doomed");
  Frames(1);
  // The global still holds its value after the frame, but using a member through it raises an
  // error that names the type.
  EXPECT_THAT(ErrorOf("go:SetActive(true)"), HasSubstr("attempt to use a destroyed GameObject"));
  // The transform went with its game object, although the script destroyed only the latter.
  EXPECT_THAT(ErrorOf("return keep.position"), HasSubstr("attempt to use a destroyed Transform"));
  EXPECT_EQ(Eval("GameObject.Find('Doomed')"), "nil");
  // As an argument a destroyed object is nil: destroying it again or parenting to it is harmless.
  ASSERT_TRUE(Run(R"(
    Object.Destroy(go)
    child = GameObject("Child")
    child.transform:SetParent(keep)
    orphan = child.transform.parent == nil
  )"));
  // The destroyed transform counts as no parent, so the child stays at the top level.
  EXPECT_EQ(Eval("orphan"), "true");

  // DestroyImmediate acts within the chunk, so the next line needs no frame in between.
  ASSERT_TRUE(Run("now = GameObject('Now'); Object.DestroyImmediate(now)"));
  EXPECT_THAT(ErrorOf("return now.name"), HasSubstr("attempt to use a destroyed GameObject"));
}

TEST_F(ObjectBindingsTest, InstanceCallsOnTheWrongTypeFail) {
  ASSERT_TRUE(Run("go = GameObject('Someone')"));
  // Calling with a dot passes the object explicitly, which lets a script hand a method the wrong
  // one. The binding checks the type before the native method runs and names both types in the
  // error.
  EXPECT_THAT(ErrorOf("go.SetActive(go.transform, true)"), HasSubstr("GameObject expected, got Transform"));
  EXPECT_THAT(ErrorOf("go.transform.SetParent(Vector3(), nil)"), HasSubstr("Transform expected, got Vector3"));
  EXPECT_THAT(ErrorOf("local f = go.transform.GetChild; f(go, 0)"), HasSubstr("Transform expected, got GameObject"));
  // The error names Object and not GameObject, because the method belongs to the shared base.
  EXPECT_THAT(ErrorOf("go.GetInstanceID(42)"), HasSubstr("Object expected, got number"));
  // Members of the bases work on derived objects.
  EXPECT_EQ(Eval("go.transform.name"), "Someone");
  // A method fetched through a transform therefore works on a game object too, as both derive from
  // Object.
  EXPECT_EQ(Eval("go.transform.GetInstanceID(go) == go:GetInstanceID()"), "true");
}

TEST_F(ObjectBindingsTest, TransformsParentMoveAndFindChildren) {
  // Results are stored as the chunk goes along, because later steps change the hierarchy, scale
  // and rotation that earlier ones measured.
  ASSERT_TRUE(Run(R"(
    root = GameObject("Root").transform
    arm = GameObject("Arm").transform
    hand = GameObject("Hand").transform
    root.position = Vector3(10, 0, 0)
    arm.position = Vector3(12, 0, 0)
    arm.parent = root                         -- keeps the world position
    armLocal = arm.localPosition.x
    hand:SetParent(arm, false)                -- keeps the local placement
    hand.localPosition = Vector3(1, 0, 0)
    handWorld = hand.position.x
    found = root:Find("Arm/Hand") == hand
    rootOfHand = hand.root == root
    childOf = hand:IsChildOf(root) and not root:IsChildOf(hand)
    count = root.childCount
    first = root:GetChild(0) == arm
    missing = root:GetChild(5) == nil
    extra = GameObject("Extra").transform
    extra:SetParent(root)
    extra:SetSiblingIndex(0)
    order = root:GetChild(0).name .. "," .. root:GetChild(1).name .. "," .. extra:GetSiblingIndex()
    arm:SetAsLastSibling()
    last = root:GetChild(1) == arm
    arm.localScale = Vector3(2, 2, 2)
    lossy = hand.lossyScale.x
    point = arm:TransformPoint(Vector3(1, 0, 0)).x
    back = arm:InverseTransformPoint(Vector3(14, 0, 0)).x
    arm.localRotation = Quaternion.Euler(0, 90, 0)
    turned = math.abs(arm.rotation.y - Quaternion.Euler(0, 90, 0).y) < 1e-6
    hand.parent = nil
    detached = hand.parent == nil and root.childCount == 2
  )"));
  // The arm stays at world x 12 under a root at 10, so its local x becomes 2.
  EXPECT_EQ(Eval("armLocal"), "2.0");
  // The hand's local x of 1 is added to the arm's 12.
  EXPECT_EQ(Eval("handWorld"), "13.0");
  EXPECT_EQ(Eval("found"), "true");
  EXPECT_EQ(Eval("rootOfHand"), "true");
  EXPECT_EQ(Eval("childOf"), "true");
  // Just the arm counts: the hand is a grandchild.
  EXPECT_EQ(Eval("count"), "1");
  EXPECT_EQ(Eval("first"), "true");
  // An index past the last child gives nil, not an error.
  EXPECT_EQ(Eval("missing"), "true");
  // SetParent appends Extra after Arm, and sibling index 0 then moves it to the front.
  EXPECT_EQ(Eval("order"), "Extra,Arm,0");
  EXPECT_EQ(Eval("last"), "true");
  EXPECT_EQ(Eval("lossy"), "2.0");
  // With the arm at x 12 and scaled by 2, local 1 maps to 12 + 2 * 1 = 14, and the inverse gives
  // (14 - 12) / 2 = 1. Both are taken before the arm is turned, since the rotation would swing the
  // point off the x axis.
  EXPECT_EQ(Eval("point"), "14.0");
  EXPECT_EQ(Eval("back"), "1.0");
  EXPECT_EQ(Eval("turned"), "true");
  // The two remaining children are Arm and Extra.
  EXPECT_EQ(Eval("detached"), "true");
  // The world rotation can be read but not written; scripts turn a transform through
  // localRotation, as above.
  EXPECT_THAT(ErrorOf("root.rotation = Quaternion()"), HasSubstr("read-only"));
}

TEST_F(ObjectBindingsTest, ComponentsAreAddedAndFoundByTypeName) {
  ASSERT_TRUE(Run(R"(
    go = GameObject("Holder")
    probe = go:AddComponent("EngineBindingsProbe")
    same = go:GetComponent("EngineBindingsProbe") == probe and probe:GetComponent("EngineBindingsProbe") == probe
    owner = probe.gameObject == go and probe.transform == go.transform
    unknown = go:GetComponent("NoSuchType") == nil
    child = GameObject("Child")
    child.transform:SetParent(go.transform)
    childProbe = child:AddComponent("EngineBindingsProbe")
    below = #go:GetComponentsInChildren("EngineBindingsProbe") .. "," .. #go:GetComponents("EngineBindingsProbe")
    fromChild = child:GetComponentInParent("EngineBindingsProbe") == childProbe
    child:SetActive(false)
    activeOnly = #go:GetComponentsInChildren("EngineBindingsProbe")
    withInactive = #go:GetComponentsInChildren("EngineBindingsProbe", true)
    inChildren = child:GetComponentInChildren("EngineBindingsProbe") == nil
      and child:GetComponentInChildren("EngineBindingsProbe", true) == childProbe
    probe.enabled = false
    switchedOff = not probe.enabled and not probe.isActiveAndEnabled
    tag = probe.tag
  )"));
  EXPECT_EQ(Eval("same"), "true");
  EXPECT_EQ(Eval("owner"), "true");
  EXPECT_EQ(Eval("unknown"), "true");
  // The search through children includes the starting object, so it finds both probes, while
  // GetComponents looks at that object alone.
  EXPECT_EQ(Eval("below"), "2,1");
  // The search through parents starts at the object itself too, so the child's own probe is found
  // before the one on its parent.
  EXPECT_EQ(Eval("fromChild"), "true");
  // With the child switched off, its probe is skipped unless the second argument asks for inactive
  // objects.
  EXPECT_EQ(Eval("activeOnly"), "1");
  EXPECT_EQ(Eval("withInactive"), "2");
  // The same holds when the inactive object is itself the starting point.
  EXPECT_EQ(Eval("inChildren"), "true");
  EXPECT_EQ(Eval("switchedOff"), "true");
  // A component answers with the tag of its game object, which nothing has set here.
  EXPECT_EQ(Eval("tag"), "Untagged");
  // Looking up an unknown type gives nil, but adding one is an error, as there is nothing to
  // create.
  EXPECT_THAT(ErrorOf("go:AddComponent('NoSuchType')"), HasSubstr("no component type named 'NoSuchType'"));
  EXPECT_THAT(ErrorOf("go.transform.enabled = false"), HasSubstr("read-only"));
  ASSERT_TRUE(Run("plain = go:AddComponent('EngineBindingsUnbound')"));
  EXPECT_EQ(Eval("plain.gameObject == go and plain.enabled"), "true");
  // The missing script class leaves just the base members, so this method reads as nil.
  EXPECT_THAT(ErrorOf("plain:StopAllCoroutines()"), HasSubstr("attempt to call a nil value"));
  // Destroying a component leaves its game object alive, so the lookup after the frame still
  // works.
  ASSERT_TRUE(Run("Object.Destroy(probe)"));
  Frames(1);
  EXPECT_EQ(Eval("go:GetComponent('EngineBindingsProbe')"), "nil");
}

TEST_F(ObjectBindingsTest, TemplatesInstantiateUnderAParent) {
  auto json = nlohmann::json::parse(R"({"name": "Button", "children": [{"name": "Label"}]})");
  // The store takes over the template, and the script receives the stored asset under a global
  // name.
  Globals().Set("button", engine::AssetStore::Current().Adopt(std::make_unique<engine::Template>("Button", json)));
  ASSERT_TRUE(Run(R"(
    loose = Object.Instantiate(button)
    holder = GameObject("Holder")
    placed = Object.Instantiate(button, holder.transform)
    names = loose.name .. "," .. loose.transform:GetChild(0).name .. "," .. button.name
    under = placed.transform.parent == holder.transform
  )"));
  // The copy's root gains the suffix, while its children and the template itself keep their names.
  EXPECT_EQ(Eval("names"), "Button(Clone),Label,Button");
  EXPECT_EQ(Eval("under"), "true");
  // A live game object is not accepted as a source, so no overload matches.
  EXPECT_THAT(ErrorOf("Object.Instantiate(GameObject('x'))"), HasSubstr("No matched override function to call"));
  ASSERT_TRUE(Run("Object.DontDestroyOnLoad(holder)"));
  // The object now reports a scene of its own by that name, apart from the loaded ones.
  EXPECT_EQ(Eval("holder.scene.name"), "DontDestroyOnLoad");
}

}  // namespace
}  // namespace enginebindings

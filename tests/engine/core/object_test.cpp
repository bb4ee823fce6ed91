/*
 * Checks how game objects and their components are created, found and destroyed, and how
 * references see the destruction. Immediate destruction shows in references at once, while
 * deferred destruction needs a frame to run first. Lookups skip inactive objects unless asked to
 * include them, and several tests switch objects off to prove it.
 */
#include "engine/core/object.h"

#include <set>

#include "engine/core/engine.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using engine::Ref;

class Probe : public engine::Behaviour {};
class Other : public engine::Behaviour {};

using ObjectTest = qvtest::EngineTest;

TEST_F(ObjectTest, DestroyedObjectsReadAsNullThroughEveryRef) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  Probe* pa = a->AddComponent<Probe>();
  Ref<GameObject> ra1(a), ra2(a), rb(b);
  Ref<Probe> rpa(pa);

  // From here a and pa must not be used; only the Refs can still be asked, and both Refs to a have
  // to notice.
  engine().DestroyImmediate(a);
  EXPECT_FALSE(ra1);
  EXPECT_TRUE(ra2 == nullptr);
  EXPECT_FALSE(rpa) << "components die with their object";

  engine().Destroy(b);
  EXPECT_TRUE(rb) << "deferred destroy waits for the end of the frame";
  Frames(1);
  EXPECT_FALSE(rb);
}

TEST_F(ObjectTest, InstanceIdsAreUniqueAndNamesStick) {
  std::set<int> ids;
  for (int i = 0; i < 100; ++i) {
    GameObject* go = GameObject::Create("n" + std::to_string(i));
    EXPECT_EQ(go->name(), "n" + std::to_string(i));
    ids.insert(go->GetInstanceID());
    ids.insert(go->AddComponent<Probe>()->GetInstanceID());
  }
  // 100 objects and 100 components give 200 different ids, so the two kinds draw on one set of
  // numbers and never share one.
  EXPECT_EQ(ids.size(), 200u);
}

TEST_F(ObjectTest, FindByTagAndFirstLiveComponentOfType) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  b->set_tag("BootLoading");
  EXPECT_EQ(GameObject::FindWithTag("BootLoading"), b);
  // The tag stays on b; only its active state changes the answer.
  b->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("BootLoading"), nullptr) << "inactive objects are not found by tag";

  Probe* first = a->AddComponent<Probe>();
  Probe* second = b->AddComponent<Probe>();
  EXPECT_EQ(engine().FindObjectOfType<Probe>(), first);
  engine().DestroyImmediate(first);
  EXPECT_EQ(engine().FindObjectOfType<Probe>(), nullptr) << "the other one is inactive";
  // Passing true includes components on inactive objects.
  EXPECT_EQ(engine().FindObjectOfType<Probe>(true), second);
}

TEST_F(ObjectTest, ComponentsInChildrenInPreOrder) {
  GameObject* root = GameObject::Create("root");
  GameObject* c1 = GameObject::Create("c1", root->transform());
  GameObject* c11 = GameObject::Create("c11", c1->transform());
  GameObject* c2 = GameObject::Create("c2", root->transform());
  Probe* p0 = root->AddComponent<Probe>();
  Probe* p1 = c1->AddComponent<Probe>();
  Probe* p11 = c11->AddComponent<Probe>();
  Probe* p2 = c2->AddComponent<Probe>();
  // c11 is not switched off itself but sits under c1, so it drops out of the active list too.
  c1->SetActive(false);

  std::vector<Probe*> active, all;
  root->GetComponentsInChildren(active);
  root->GetComponentsInChildren(all, true);
  EXPECT_EQ(active, (std::vector<Probe*>{p0, p2}));
  // Pre-order puts a parent before its children and finishes one branch before the next, so p11
  // comes before p2.
  EXPECT_EQ(all, (std::vector<Probe*>{p0, p1, p11, p2}));
}

TEST_F(ObjectTest, GetAddAndGetOrAddComponent) {
  GameObject* go = GameObject::Create("go");
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  Probe* p = go->GetOrAddComponent<Probe>();
  // The second call must return the component the first one added, not a new one.
  EXPECT_EQ(go->GetOrAddComponent<Probe>(), p);
  EXPECT_EQ(go->GetComponent<Probe>(), p);
  EXPECT_EQ(go->GetComponent<Other>(), nullptr);
  EXPECT_NE(go->GetComponent<engine::Transform>(), nullptr);
  EXPECT_EQ(p->gameObject(), go);
}

}  // namespace

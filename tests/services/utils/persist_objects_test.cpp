/*
 * Exercises a registry that maps a key to one game object kept across scene loads, and the
 * component that registers its own object there. AddPersist returns whichever object holds the key
 * afterwards, and the force flag decides who survives when two objects compete. Removal checks the
 * object as well as the key, which lets a replaced object go without clearing its successor's
 * entry. Tests watch lifetimes through Ref, which reads false once the object is destroyed.
 */
#include "services/utils/persist_objects.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using engine::Ref;
using qv::PersistObjects;

using PersistObjectsTest = qvtest::EngineTest;

// The engine shows that an object outlives loads by the scene it belongs to, so the scene's name
// is what gets compared.
bool KeptAcrossLoads(GameObject* go) { return go->scene().name() == "DontDestroyOnLoad"; }

TEST_F(PersistObjectsTest, AFreeKeyRegistersTheObjectUnderItsKey) {
  GameObject* a = engine().CreateGameObject("a");
  EXPECT_EQ(PersistObjects::AddPersist("k", a, false), a);
  EXPECT_EQ(a->name(), "k");
  EXPECT_TRUE(KeptAcrossLoads(a));
  EXPECT_TRUE(PersistObjects::IsPersistKeyExist("k"));
  EXPECT_EQ(PersistObjects::GetPersist("k"), a);
  EXPECT_EQ(PersistObjects::AddPersist("k", nullptr, false), a) << "null asks for the registered object";
  // Null on a free key registers nothing and returns null.
  EXPECT_EQ(PersistObjects::AddPersist("other", nullptr, false), nullptr);
}

TEST_F(PersistObjectsTest, ATakenKeyKeepsTheFirstUnlessForced) {
  // Refs rather than raw pointers, because the test asks about objects after they have been
  // destroyed.
  Ref<GameObject> a = engine().CreateGameObject("a");
  Ref<GameObject> b = engine().CreateGameObject("b");
  PersistObjects::AddPersist("k", a.get(), false);
  EXPECT_EQ(PersistObjects::AddPersist("k", b.get(), false), a.get());
  EXPECT_FALSE(b) << "the newcomer is destroyed at once";

  Ref<GameObject> c = engine().CreateGameObject("c");
  EXPECT_EQ(PersistObjects::AddPersist("k", c.get(), true), c.get());
  EXPECT_FALSE(a) << "forced: the first is destroyed at once";
  EXPECT_EQ(c->name(), "k");
  EXPECT_TRUE(KeptAcrossLoads(c.get()));
  EXPECT_EQ(PersistObjects::GetPersist("k"), c.get());
}

TEST_F(PersistObjectsTest, RegisteringTheRegisteredObjectAgainKeepsIt) {
  Ref<GameObject> a = engine().CreateGameObject("a");
  PersistObjects::AddPersist("k", a.get(), false);
  // The key is taken, but by the same object. Treating it as a newcomer or as a replaced holder
  // would destroy the very object being registered, so both force values are tried.
  EXPECT_EQ(PersistObjects::AddPersist("k", a.get(), false), a.get());
  EXPECT_EQ(PersistObjects::AddPersist("k", a.get(), true), a.get());
  EXPECT_TRUE(a);
}

TEST_F(PersistObjectsTest, AnObjectDestroyedElsewhereFreesItsKey) {
  Ref<GameObject> a = engine().CreateGameObject("a");
  PersistObjects::AddPersist("k", a.get(), false);
  // Destroyed without RemovePersist, so the registry has to notice by itself that its entry is
  // dead.
  engine().DestroyImmediate(a.get());
  EXPECT_FALSE(PersistObjects::IsPersistKeyExist("k"));
  Ref<GameObject> b = engine().CreateGameObject("b");
  EXPECT_EQ(PersistObjects::AddPersist("k", b.get(), false), b.get()) << "not destroyed for a dead registration";
  EXPECT_TRUE(b);
}

TEST_F(PersistObjectsTest, RemovalsDestroyOnlyWhatTheyAreAskedTo) {
  Ref<GameObject> a = engine().CreateGameObject("a");
  Ref<GameObject> stranger = engine().CreateGameObject("s");
  PersistObjects::AddPersist("k", a.get(), false);
  // The destroy flag is true, yet neither object is touched, because stranger isn't the one
  // registered under k.
  PersistObjects::RemovePersist("k", stranger.get(), true);
  EXPECT_TRUE(a && stranger) << "another object's removal does nothing";
  EXPECT_TRUE(PersistObjects::IsPersistKeyExist("k"));

  // Passing false frees the key and leaves the object alive, so it can be registered again below
  // and then removed with destruction.
  PersistObjects::RemovePersist("k", a.get(), false);
  EXPECT_TRUE(a);
  EXPECT_FALSE(PersistObjects::IsPersistKeyExist("k"));

  PersistObjects::AddPersist("k", a.get(), false);
  PersistObjects::RemovePersist("k", a.get(), true);
  EXPECT_FALSE(a);

  Ref<GameObject> b = engine().CreateGameObject("b");
  PersistObjects::AddPersist("j", b.get(), false);
  // Without an object, removal takes whatever the key holds and destroys it; an unknown key, as in
  // the last call, is ignored.
  PersistObjects::RemovePersist("j");
  EXPECT_FALSE(b);
  PersistObjects::RemovePersist("never");
}

TEST_F(PersistObjectsTest, AComponentRegistersItsObjectAndASecondCopyReplacesTheFirst) {
  Ref<GameObject> first = engine().CreateGameObject("Persist");
  first->AddComponent<qv::PersistObject>();
  EXPECT_EQ(PersistObjects::GetPersist("Persist"), first.get());

  Ref<GameObject> second = engine().CreateGameObject("Persist");
  // Both objects share a name and so a key. The new registration destroys the first object, whose
  // own component then gives up its entry; were that matched by key alone, the second object would
  // lose its registration.
  second->AddComponent<qv::PersistObject>();
  EXPECT_FALSE(first);
  EXPECT_EQ(PersistObjects::GetPersist("Persist"), second.get())
      << "the first copy's removal left the new registration alone";

  Ref<GameObject> keyed = engine().CreateGameObject("x");
  auto* component = keyed->AddComponent<qv::PersistObject>();
  EXPECT_EQ(component->key(), "x");
  // Destroying the object frees its own key x and leaves the Persist entry as it was.
  engine().DestroyImmediate(keyed.get());
  EXPECT_FALSE(PersistObjects::IsPersistKeyExist("x"));
  EXPECT_EQ(PersistObjects::GetPersist("Persist"), second.get());
}

TEST_F(PersistObjectsTest, AnInactiveObjectRegistersOnItsFirstActivationUnderItsKey) {
  GameObject* go = engine().CreateGameObject("name");
  // Deactivating before AddComponent holds registration back, which leaves room for set_key; on an
  // active object the name would already have been used as the key.
  go->SetActive(false);
  go->AddComponent<qv::PersistObject>()->set_key("custom");
  EXPECT_FALSE(PersistObjects::IsPersistKeyExist("custom"));
  go->SetActive(true);
  EXPECT_EQ(PersistObjects::GetPersist("custom"), go);
  EXPECT_EQ(go->name(), "custom");
}

}  // namespace

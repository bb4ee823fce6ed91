/*
 * Checks a tree of keys whose boolean results show or hide dot objects. A key is declared with an
 * optional check function, parent keys and filters; a check evaluates the key, carries the result
 * up to its parents and then switches the bound dots. The fixture records both sides: calls lists
 * the check functions in the order they ran, shown the dots as they were switched. All tests go
 * through the one manager that INSTANCE creates on demand, so tests for its absence ask Live
 * instead.
 */
#include "ui/widgets/red_point_manager.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/core/scene_singleton.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using qv::RedPointItem;
using qv::RedPointManager;

// Records when its dot object is shown or hidden.
class ShowRecorder : public engine::Behaviour {
 public:
  // Shared: the engine (and with it this component) goes after the fixture's members.
  std::shared_ptr<std::vector<std::string>> trace;
  // The trace is still null while AddComponent runs, so an enable raised in there goes unrecorded.
  void OnEnable() override {
    if (trace) trace->push_back(gameObject()->name() + "+");
  }
  void OnDisable() override {
    if (trace) trace->push_back(gameObject()->name() + "-");
  }
};

class RedPointManagerTest : public qvtest::EngineTest {
 protected:
  // The name is copied into the function, which runs long after this call has returned.
  RedPointManager::CheckActiveFunc Returns(std::string name, bool result) {
    return [this, name, result](const engine::LuaRef&) {
      calls.push_back(name);
      return result;
    };
  }
  // The parents are passed by address and live only until this call returns. The null last
  // argument declares the key without filters.
  static void Declare(const std::string& key, RedPointManager::CheckActiveFunc f,
                      std::vector<std::string> parents = {}) {
    RedPointManager::BindKey(key, std::move(f), &parents, nullptr);
  }
  // A started dot bound to `key` (its start hides it while the key's result is false).
  GameObject* Dot(const std::string& key) {
    GameObject* dot = GameObject::Create(key);
    dot->AddComponent<ShowRecorder>()->trace = shownPtr;
    RedPointManager::BindPointItem(dot, key);
    Frames(1);
    return dot;
  }
  std::vector<std::string> calls;
  std::shared_ptr<std::vector<std::string>> shownPtr = std::make_shared<std::vector<std::string>>();
  // An alias for the shared list; it must stay below shownPtr, because members are initialised in
  // the order of their declaration.
  std::vector<std::string>& shown = *shownPtr;
};

TEST_F(RedPointManagerTest, ACheckEvaluatesEachConnectedKeyOnceAndShowsTheDotsChildrenFirst) {
  Declare("P", nullptr);
  Declare("A", Returns("A", true), {"P"});
  Declare("B", Returns("B", false), {"P"});
  GameObject* b = Dot("B");
  Dot("P");
  Dot("A");
  // The start of each dot has hidden it, so B is switched on by hand to give the check something
  // to hide. The trace is then cleared to hold the check's own changes only.
  b->SetActive(true);
  shown.clear();
  RedPointManager::Check("A", "", {}, true);
  // Only A was asked for, but B is evaluated too because both report to P. P has no function of
  // its own and becomes true through A.
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(shown, (std::vector<std::string>{"B-", "P+", "A+"}));
  EXPECT_TRUE(RedPointManager::INSTANCE()->GetPointResult("P"));
  EXPECT_FALSE(RedPointManager::INSTANCE()->GetPointResult("never declared"));
}

TEST_F(RedPointManagerTest, FiltersLimitWhichChecksRunAKey) {
  std::vector<std::string> shop = {"shop"};
  // No parents here, and a filter list that holds only "shop".
  RedPointManager::BindKey("K", Returns("K", true), nullptr, &shop);
  Declare("free", Returns("free", true));
  for (const char* filter : {"bag", "", "shop"}) RedPointManager::Check("K", filter, {}, true);
  for (const char* filter : {"bag", ""}) RedPointManager::Check("free", filter, {}, true);
  // K skips "bag" but runs for the empty filter and for its own, so twice. The key without filters
  // runs for both of its checks.
  EXPECT_EQ(calls, (std::vector<std::string>{"K", "K", "free", "free"}));
}

TEST_F(RedPointManagerTest, AParentThatWouldCloseACycleIsRefused) {
  Declare("root", Returns("root", false));
  Declare("mid", Returns("mid", false), {"root"});
  Declare("leaf", Returns("leaf", true), {"mid"});
  // Leaf reports to mid and mid to root, so accepting this parent would let a result travel round
  // for ever.
  Declare("root", Returns("root", false), {"leaf"});  // root below its own descendant
  Declare("self", Returns("self", false), {"self"});
  EXPECT_TRUE(log_.Contains("key root cannot report to leaf"));
  EXPECT_TRUE(log_.Contains("key self cannot report to self"));
  // Only the parent is refused; the key itself stays declared and still runs below.
  EXPECT_TRUE(RedPointManager::INSTANCE()->Find("root")->parentKeyList.empty());
  RedPointManager::Check("leaf", "", {}, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"leaf", "mid", "root"}));
  // The function of root returns false, so its true result can only have come up from leaf through
  // mid.
  EXPECT_TRUE(RedPointManager::INSTANCE()->GetPointResult("root"));
}

TEST_F(RedPointManagerTest, AFailingCheckIsLoggedAndCountsAsFalse) {
  Declare("bad", [](const engine::LuaRef&) -> bool { throw std::runtime_error("result is no flag"); });
  GameObject* dot = Dot("bad");
  // Switched on by hand, so that a false result is visible as the dot being hidden.
  dot->SetActive(true);
  RedPointManager::Check("bad", "", {}, true);
  EXPECT_FALSE(dot->activeSelf());
  EXPECT_TRUE(log_.Contains("the check of key bad failed: result is no flag"));
}

TEST_F(RedPointManagerTest, CheckingAnUndeclaredKeyHidesItsDots) {
  // A dot may be bound to a key that nobody has declared; the check then treats the result as
  // false.
  GameObject* dot = Dot("ghost");
  dot->SetActive(true);
  RedPointManager::Check("ghost", "", {}, true);
  EXPECT_FALSE(dot->activeSelf());
}

TEST_F(RedPointManagerTest, CheckAllStartsFromTheLeavesInDeclarationOrder) {
  Declare("lonely parent", Returns("lonely parent", true));
  // The parent "group" is named here before it is declared itself; its later declaration must keep
  // these two children.
  Declare("x", Returns("x", true), {"group"});
  Declare("y", Returns("y", false), {"group"});
  Declare("group", Returns("group", false));
  RedPointManager::CheckAll();
  // Nothing reports to "lonely parent", so it counts as a leaf. After x the walk goes up to group
  // and then to its other child y; neither is evaluated again when the turn of y comes.
  EXPECT_EQ(calls, (std::vector<std::string>{"lonely parent", "x", "group", "y"}));
  EXPECT_TRUE(RedPointManager::INSTANCE()->GetPointResult("group"));
}

TEST_F(RedPointManagerTest, ABoundDotMovesToAnotherKeyOnlyWhenForced) {
  Declare("a", Returns("a", true));
  Declare("b", Returns("b", true));
  GameObject* dot = Dot("a");
  RedPointManager::BindPointItem(dot, "a");
  RedPointManager::BindPointItem(dot, "b");  // bound already: stays on a
  EXPECT_EQ(dot->GetComponent<RedPointItem>()->key, "a");
  RedPointManager::Check("a", "", {}, true);
  // The start hides the dot because a has not been checked yet. A second entry from the repeated
  // binding must not show up here.
  EXPECT_EQ(shown, (std::vector<std::string>{"a-", "a+"}));  // one entry: shown once
  RedPointManager::BindPointItem(dot, "b", true);
  // Hidden by hand, so that the true result of a would show the dot again if it were still bound
  // there.
  dot->SetActive(false);
  RedPointManager::Check("a", "", {}, true);
  EXPECT_FALSE(dot->activeSelf());
  RedPointManager::Check("b", "", {}, true);
  EXPECT_TRUE(dot->activeSelf());
}

TEST_F(RedPointManagerTest, ADotThatNeverRanWaitsUntilItsObjectIsFirstActive) {
  Declare("mail", Returns("mail", true));
  GameObject* dot = GameObject::Create("dot");
  // Deactivated before binding, so the item cannot start and the binding stays pending.
  dot->SetActive(false);
  RedPointManager::BindPointItem(dot, "mail");
  auto* item = dot->GetComponent<RedPointItem>();
  EXPECT_TRUE(item->isBindPendding);
  RedPointManager::Check("mail", "", {}, true);
  EXPECT_FALSE(dot->activeSelf());  // not bound yet
  dot->SetActive(true);
  Frames(1);
  EXPECT_TRUE(item->isBind);
  EXPECT_FALSE(item->isBindPendding);
  // The result was stored by the check made while the dot was still waiting, and is applied once
  // it binds.
  EXPECT_TRUE(dot->activeSelf());  // the key's result
  // Destroyed without ever starting: nothing to unbind.
  GameObject* never = GameObject::Create("never");
  never->SetActive(false);
  RedPointManager::BindPointItem(never, "mail");
  engine::DestroyImmediate(never);
  // This check must run through without reaching for the destroyed object.
  RedPointManager::Check("mail", "", {}, true);
}

TEST_F(RedPointManagerTest, DestroyForgetsEverythingAndUnbindingAfterwardsMakesNoManager) {
  Declare("k", Returns("k", true));
  GameObject* dot = Dot("k");
  RedPointManager::Destroy();
  EXPECT_EQ(engine::SceneSingleton<RedPointManager>::Live(), nullptr);
  // Unbinding by hand and destroying the dot both come after the manager is gone, and neither may
  // create a new one as INSTANCE would.
  RedPointManager::UnbindPointItem(dot);
  engine::DestroyImmediate(dot);
  EXPECT_EQ(engine::SceneSingleton<RedPointManager>::Live(), nullptr);
  EXPECT_EQ(GameObject::Find("RedPointManager"), nullptr);
  // This has to come last, since INSTANCE creates the manager whose absence was tested above.
  EXPECT_FALSE(RedPointManager::INSTANCE()->GetPointResult("k"));  // a new, empty manager
}

TEST_F(RedPointManagerTest, ACheckThatDestroysTheManagerEndsSafely) {
  Declare("p", Returns("p", false));
  Declare("a", Returns("a", true), {"p"});
  Declare("b",
          [this](const engine::LuaRef&) {
            calls.push_back("b destroys");
            RedPointManager::Destroy();
            return true;
          },
          {"p"});
  // The leaves run in order: a, its parent p, then b, which removes the manager while this call is
  // still looping over its keys.
  RedPointManager::CheckAll();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "p", "b destroys"}));
  EXPECT_EQ(engine::SceneSingleton<RedPointManager>::Live(), nullptr);
  EXPECT_FALSE(RedPointManager::INSTANCE()->GetPointResult("a"));  // a new, empty manager
}

}  // namespace

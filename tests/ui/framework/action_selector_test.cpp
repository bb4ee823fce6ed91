/*
 * Exercises selecting a named or numbered way on an ActionSelector and the playing of that way's
 * actions. The fixture builds ways out of actions that append "label(param)" to a list, so each
 * test compares what was played, and in what order, with an expected list. For a way marked as
 * needing a wait or cancel, a hook is called first with an op that it can hold, cancel or point at
 * another way; a held op plays in a later frame, so those tests step frames with Frames(). The
 * actions reach the list through a file-level pointer that is set for the life of one fixture.
 */
#include "ui/framework/action_selector.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "support/engine_test.h"
#include "ui/framework/ui_group.h"
#include "ui/framework/ui_group_loader.h"

namespace {

using qv::ActionSelectOp;
using qv::ActionSelector;
using qv::ActionWay;

// Resources::CreateInstance makes the actions without constructor arguments, so they find the list
// through this pointer. It is non-null just while a fixture exists, and Play dereferences it
// without a check.
std::vector<std::string>* played = nullptr;

// Notes each play as "<action>(<param>)".
class NotingAction final : public qv::BaseAction {
 public:
  std::string label;
  void Play(engine::GameObject* /*target*/, const std::string& param) override {
    played->push_back(label + "(" + param + ")");
  }
};

class ActionSelectorTest : public qvtest::EngineTest {
 protected:
  ActionSelectorTest() {
    played = &plays;
    selector = engine().CreateGameObject("Selector")->AddComponent<ActionSelector>();
  }
  // The list is a member of this fixture, so the pointer must not outlive it.
  ~ActionSelectorTest() override { played = nullptr; }

  qv::BaseAction* Action(const std::string& label) {
    auto* action = engine::Resources::CreateInstance<NotingAction>();
    action->label = label;
    return action;
  }
  // Ways are appended, so the order of calls in a test fixes the index of each way: the first call
  // makes index 0.
  ActionWay& Way(const std::string& name, bool wait, std::vector<std::string> labels) {
    return Way(*selector, name, wait, std::move(labels));
  }
  ActionWay& Way(ActionSelector& on, const std::string& name, bool wait, std::vector<std::string> labels) {
    ActionWay& way = on.wayList().AddNewActionWay();
    way.name = name;
    way.isNeedWaitOrCancel = wait;
    for (const std::string& label : labels) way.AddAction(Action(label));
    return way;
  }

  std::vector<std::string> plays;
  ActionSelector* selector = nullptr;
};

TEST_F(ActionSelectorTest, TheHookMayReleaseCancelOrRedirectAMarkedWay) {
  Way("open", true, {"open"});
  Way("close", true, {"close"});
  Way("now", false, {"now"});
  std::shared_ptr<ActionSelectOp> held;
  std::string mode;
  std::vector<std::string> hookSaw;
  // The hook captures by reference, so changing mode between calls changes what the same hook
  // does. It notes the name before it alters the op, and a null op stands for a way that is not
  // marked.
  selector->onStartSelect = [&](std::shared_ptr<ActionSelectOp> op) {
    hookSaw.push_back(op ? op->selectName : "none");
    if (!op) return;
    if (mode == "wait") {
      op->Wait();
      held = op;
    } else if (mode == "cancel") {
      op->Cancel();
    } else if (mode == "redirect") {
      op->selectName = "close";
    }
  };

  selector->Select("open");  // a hook that does nothing: played in the same call
  EXPECT_EQ(plays, std::vector<std::string>{"open()"});

  mode = "redirect";
  // Index 0 is "open", and that name is what the hook sees. It overwrites selectName with "close",
  // and "close" is what plays, so the way is looked up again by name after the hook returns.
  selector->Select(0);
  EXPECT_EQ(plays.back(), "close()");

  mode = "cancel";
  selector->Select("open");
  // The two frames give a cancelled selection time to play by mistake. The count stays at 2:
  // "open()" and "close()" from the steps above.
  Frames(2);
  EXPECT_EQ(plays.size(), 2u);

  mode = "wait";
  selector->Select("open");
  Frames(2);
  EXPECT_EQ(plays.size(), 2u);  // held frame after frame
  // Pulse releases the op but plays nothing itself; the waiting selection notices the release when
  // frames next run.
  held->Pulse();
  EXPECT_EQ(plays.size(), 2u);
  Frames(1);  // played in the frame after the release is seen
  EXPECT_EQ(plays.back(), "open()");

  mode = "";
  selector->Select("now");      // an unmarked way: the hook hears none
  selector->Select("nowhere");  // no such way: no hook call, nothing played
  EXPECT_EQ(plays.back(), "now()");
  // The first four entries are the plain, redirected, cancelled and held selections of "open";
  // "now" adds "none", and "nowhere" adds nothing.
  EXPECT_EQ(hookSaw, (std::vector<std::string>{"open", "open", "open", "open", "none"}));
}

TEST_F(ActionSelectorTest, AHeldSelectionEndsWithItsObject) {
  Way("open", true, {"open"});
  std::shared_ptr<ActionSelectOp> held;
  selector->onStartSelect = [&](std::shared_ptr<ActionSelectOp> op) {
    // The way is marked, so the hook gets an op here and can use it without a null test.
    op->Wait();
    held = op;
  };
  selector->Select(0);
  // Switching the object off ends the waiting selection. The test's shared_ptr keeps the op alive,
  // so Pulse can still be called on it, but nobody is left to act on the release.
  selector->gameObject()->SetActive(false);
  held->Pulse();
  Frames(2);
  EXPECT_TRUE(plays.empty());
}

TEST_F(ActionSelectorTest, ParametersFallBackToTheWaysParamAndAShortListReadsAsEmpty) {
  ActionWay& way = Way("go", false, {"a", "b", "c"});
  way.param = "fallback";
  // Despite the event's name, this listener is heard after the way's actions, which is why
  // "played" closes each group of the expected list.
  way.onStartPlay().AddListener([this] { plays.push_back("played"); });
  // With no parameter list, the first action alone gets the way's param: a(fallback), then b() and
  // c().
  selector->Select(0);
  way._paramList = {"", "x"};  // an empty first entry falls back too; "c" has no entry at all
  selector->Select(0);
  way._paramList = {"own", "", "z"};
  // Parameters go by position in _actions, and the null entry uses up its position. The actions
  // are now a, null, b, c, so "own" goes to a, the empty second entry to the gap, "z" to b, and c
  // has none.
  way._actions.insert(way._actions.begin() + 1, nullptr);  // a missing action is passed over
  selector->Select(0);
  EXPECT_EQ(plays, (std::vector<std::string>{"a(fallback)", "b()", "c()", "played",   //
                                             "a(fallback)", "b(x)", "c()", "played",  //
                                             "a(own)", "b(z)", "c()", "played"}));
}

TEST_F(ActionSelectorTest, TheDefaultWayByIndexOrName) {
  Way("first", false, {"first"});
  Way("second", false, {"second"});
  selector->set_defaultActionName("second");
  EXPECT_EQ(selector->defauActionltIndex, 1);
  // An unknown name is logged and leaves the index at 1, so SelectDefault below still plays
  // "second".
  selector->set_defaultActionName("missing");
  EXPECT_EQ(selector->defauActionltIndex, 1);
  EXPECT_TRUE(log_.Contains("Can not find action named:missing"));
  selector->SelectDefault();
  EXPECT_EQ(plays, std::vector<std::string>{"second()"});
  // There are two ways, so index 5 is out of range: the name reads as empty and the way counts as
  // one that needs a wait or cancel.
  selector->defauActionltIndex = 5;
  EXPECT_EQ(selector->defaultActionName(), "");
  EXPECT_TRUE(selector->IsWayNeedWaitOrCancel(5));
}

TEST_F(ActionSelectorTest, AGroupAndItsLoaderSelectWaysOnTheirOwnSelectors) {
  engine::GameObject* slot = selector->gameObject();
  Way("open", false, {"loader open"});
  // The loader shares an object with the outer selector, and the panel with its own selector is a
  // child of it. Both selectors have a way called "open", so the label that plays tells which
  // selector was reached.
  slot->AddComponent<qv::UIGroupLoader>();
  engine::GameObject* panel = engine().CreateGameObject("Panel", slot->transform());
  auto* panelSelector = panel->AddComponent<ActionSelector>();
  Way(*panelSelector, "open", false, {"panel open"});
  auto* group = panel->AddComponent<qv::UIGroup>();
  ASSERT_EQ(group->groupAction(), panelSelector);
  group->SelectAction("open");
  group->SelectLoaderAction("open");
  // A name that the panel's selector lacks plays nothing, so the expected list has two entries.
  group->SelectAction("missing");
  EXPECT_EQ(plays, (std::vector<std::string>{"panel open()", "loader open()"}));
}

}  // namespace

// A unit's show routine: event order with a delay, a pre-show hook that holds or cancels, a
// newer request dropping a pending one, immediate shows, delayed hides, fire-once custom events.
#include "ui/framework/ui_assembly.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "support/engine_test.h"
#include "ui/framework/ui_action_op.h"

namespace {

using qv::UIAssembly;
using Type = UIAssembly::UIEventType;

// Holds one UIAssembly whose events are all written to a single list by name, so a test can
// compare the order across event types.
class UIAssemblyTest : public qvtest::EngineTest {
 protected:
  UIAssemblyTest() {
    unit_ = engine().CreateGameObject("Unit")->AddComponent<UIAssembly>();
    const std::vector<std::pair<Type, const char*>> names = {
        {Type::OnShowBegin, "showBegin"}, {Type::OnShowEnd, "showEnd"}, {Type::OnHideBegin, "hideBegin"},
        {Type::OnHideEnd, "hideEnd"},     {Type::OnEnable, "enable"},   {Type::OnDisable, "disable"},
        {Type::OnShowBack, "showBack"}};
    for (const auto& [type, name] : names) {
      unit_->EnsureUIEvent(type).AddListener([this, n = std::string(name)] { events_.push_back(n); });
    }
    Frames(1);  // started hidden: the unit deactivates itself
    events_.clear();
  }
  // The listeners write to this fixture: the unit goes first.
  ~UIAssemblyTest() override { engine().DestroyImmediate(unit_->gameObject()); }
  // Returns what was heard since the last call and empties the list, so each check covers just the
  // step before it.
  std::vector<std::string> Take() { return std::exchange(events_, {}); }

  UIAssembly* unit_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(UIAssemblyTest, AFullCycleWithDelays) {
  ASSERT_FALSE(unit_->gameObject()->activeSelf());
  int completes = 0;
  unit_->Show(0.5f, true, [&completes] { ++completes; });
  EXPECT_EQ(Take(), std::vector<std::string>{"showBegin"});
  Frames(20);  // a third of a second
  EXPECT_FALSE(unit_->isActive());
  // Twenty frames are a third of a second, short of the 0.5 second delay; forty are two thirds,
  // past it. The object is enabled first, then OnShowEnd is raised.
  Frames(20);
  EXPECT_EQ(Take(), (std::vector<std::string>{"enable", "showEnd"}));
  EXPECT_EQ(completes, 1);
  // Showing a unit that is already shown raises OnShowBack instead of a begin and end pair, and
  // the completion callback still runs, within the call.
  unit_->Show(0.0f, true, [&completes] { ++completes; });
  EXPECT_EQ(Take(), std::vector<std::string>{"showBack"});
  EXPECT_EQ(completes, 2);
  unit_->HideDelay(0.5f);
  unit_->HideDelay(0.5f);  // restarts: the hide comes half a second after this one
  EXPECT_EQ(Take(), (std::vector<std::string>{"hideBegin", "hideBegin"}));
  // Thirty-one frames are just over half a second, counted from the second request. Both requests
  // raise OnHideBegin, but the pair of closing events comes once, so the first timer was dropped.
  Frames(31);
  EXPECT_EQ(Take(), (std::vector<std::string>{"disable", "hideEnd"}));
  unit_->Hide();
  EXPECT_TRUE(Take().empty()) << "hiding a hidden unit does nothing";
}

TEST_F(UIAssemblyTest, APreShowHookHoldsCancelsOrSeesAnImmediateShow) {
  std::shared_ptr<qv::UIActionOp> held;
  bool sawNone = false;
  // A null op tells the hook that the show is immediate and cannot be held; the hook has to test
  // for it before calling Wait.
  unit_->onPreShow = [&](std::shared_ptr<qv::UIActionOp> op) {
    if (op == nullptr) {
      sawNone = true;
      return;
    }
    op->Wait();
    held = op;
  };
  int cancels = 0;
  unit_->Show(0.0f, true, nullptr, [&cancels] { ++cancels; });
  Frames(5);
  EXPECT_FALSE(unit_->isActive());
  // The cancel is acted on when the routine next runs, so cancels is checked after a frame.
  held->Cancel();
  Frames(1);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(Take(), std::vector<std::string>{"showBegin"}) << "no OnShowEnd after a cancel";

  int firstCancels = 0, seconds = 0;
  unit_->Show(0.0f, true, nullptr, [&firstCancels] { ++firstCancels; });
  unit_->Show(0.0f, true, [&seconds] { ++seconds; });  // drops the first without its cancel
  // The hook ran again for the second request, so held is now that request's op. The first request
  // is gone: neither its cancel callback nor a second completion is heard.
  held->Pulse();
  Frames(1);
  EXPECT_EQ(firstCancels, 0);
  EXPECT_EQ(seconds, 1);
  EXPECT_TRUE(unit_->isActive());
  unit_->Hide();
  // The last argument asks for an immediate show. The unit is active when the call returns, in
  // spite of the two second delay.
  unit_->Show(2.0f, true, nullptr, nullptr, true);
  EXPECT_TRUE(unit_->isActive()) << "an immediate show ignores the delay";
  EXPECT_TRUE(sawNone);
}

TEST_F(UIAssemblyTest, CustomEventsFireOnceUntilReset) {
  std::vector<std::string> asked;
  // A true answer marks the name as fired and a false one leaves it open, so "once" is asked for
  // once and "again" both times.
  unit_->onCustomEvent = [&asked](const std::string& name) {
    asked.push_back(name);
    return name != "again";
  };
  for (const char* name : {"once", "once", "again", "again"}) unit_->FireCustomEvent(name);
  EXPECT_EQ(asked, (std::vector<std::string>{"once", "again", "again"}));
  unit_->ResetCustomEvent("once");
  unit_->FireCustomEvent("once");
  // Without a name, the reset forgets all fired events. Each reset lets "once" be asked again,
  // which takes the three earlier requests to five.
  unit_->ResetCustomEvent();
  unit_->FireCustomEvent("once");
  EXPECT_EQ(asked.size(), 5u);
}

}  // namespace

/*
 * Drives a status control through changes, lookups and a repeated load and checks the order of its
 * events and its errors. The fixture fills the status list by hand and then calls
 * OnAfterDeserialize, the step that also reports duplicate names. The listeners write their notes
 * into one trace, from which the tests read that the old status is left before the new one is
 * entered. The status named plain has no entries, so it shows a change without listeners.
 */
#include "ui/widgets/ui_status_control.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/gameobject.h"
#include "support/engine_test.h"

namespace {

using qv::UIStatusControl;
using Type = UIStatusControl::StatusEventType;

class UIStatusControlTest : public qvtest::EngineTest {
 protected:
  UIStatusControlTest() {
    control = engine::GameObject::Create("status")->AddComponent<UIStatusControl>();
    for (const char* name : {"normal", "pressed", "plain"}) {
      auto status = std::make_unique<UIStatusControl::Status>();
      status->_name = name;
      if (std::string(name) != "plain") {
        for (Type type : {Type::Enter, Type::Leave}) {
          auto entry = std::make_unique<UIStatusControl::StatusEventEntry>(type);
          const std::string note = std::string(type == Type::Enter ? "enter " : "leave ") + name;
          // The note is captured by value because the local string is gone by the time the event
          // fires.
          entry->_event.AddListener([this, note] { trace.push_back(note); });
          status->_events.push_back(std::move(entry));
        }
      }
      control->_statusList.push_back(std::move(status));
    }
    control->OnAfterDeserialize();
  }
  UIStatusControl* control = nullptr;
  std::vector<std::string> trace;
};

TEST_F(UIStatusControlTest, ChangingTheStatusLeavesTheOldOneAndEntersTheNewOne) {
  control->set_status("normal");
  EXPECT_EQ(trace, (std::vector<std::string>{"enter normal"}));
  // Setting the current status again adds neither a leave nor an enter to the trace.
  control->set_status("normal");
  control->set_status("pressed");
  // With no entries on plain, this change adds just "leave pressed" and the next one just "enter
  // normal".
  control->set_status("plain");
  control->set_status("normal");
  EXPECT_EQ(trace, (std::vector<std::string>{"enter normal", "leave normal", "enter pressed", "leave pressed",
                                             "enter normal"}));
  EXPECT_EQ(control->status(), "normal");
}

TEST_F(UIStatusControlTest, AnUnknownStatusIsAnErrorThatChangesNothing) {
  control->set_status("pressed");
  trace.clear();
  try {
    control->set_status("hover");
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Cant find status:hover");
  }
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(control->status(), "pressed");
  // The error types differ: set_status throws invalid_argument, GetStatus throws out_of_range.
  EXPECT_THROW(control->GetStatus("hover"), std::out_of_range);
}

TEST_F(UIStatusControlTest, StatusesListTheirNamesAndEntries) {
  EXPECT_EQ(control->GetAllStatusNames(), (std::vector<std::string>{"normal", "pressed", "plain"}));
  UIStatusControl::Status& plain = control->GetStatus("plain");
  EXPECT_EQ(plain.eventCount(), 0);
  EXPECT_FALSE(plain.Contains(Type::Enter));
  // EnsureEntry adds an entry when the type is lacking and returns the same object afterwards, so
  // the count stays at 1; GetEntry adds nothing and gives null.
  UIStatusControl::StatusEventEntry& enter = plain.EnsureEntry(Type::Enter);
  EXPECT_EQ(&plain.EnsureEntry(Type::Enter), &enter);
  EXPECT_EQ(plain.eventCount(), 1);
  EXPECT_EQ(plain.GetEntry(Type::Leave), nullptr);
  EXPECT_EQ(control->AddTransition("normal", "plain").toStatus(), "plain");

  auto* empty = engine::GameObject::Create("empty")->AddComponent<UIStatusControl>();
  empty->OnAfterDeserialize();
  EXPECT_TRUE(empty->GetAllStatusNames().empty());
  EXPECT_FALSE(empty->status());
}

TEST_F(UIStatusControlTest, ASecondStatusOfOneNameIsLoggedAndLeftOut) {
  auto twin = std::make_unique<UIStatusControl::Status>();
  twin->_name = "normal";
  control->_statusList.push_back(std::move(twin));
  control->OnAfterDeserialize();
  EXPECT_TRUE(log_.Contains("a second status named normal"));
  // The first status keeps the name: the twin has no entries, so "enter normal" must come from the
  // original.
  control->set_status("normal");
  EXPECT_EQ(trace, (std::vector<std::string>{"enter normal"}));
}

}  // namespace

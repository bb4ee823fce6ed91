/*
 * Checks that a tab keeps one current item, shows the page linked to it and hides the page of the
 * item it leaves. The fixture builds three items under one root, adds the tab after them and runs
 * a frame in which Start makes the first choice. Item events and the tab's callback write into the
 * same trace, cleared after that frame, so the tests begin with tab0 selected and can compare the
 * order of both kinds of events.
 */
#include "ui/widgets/ui_tab.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/gameobject.h"
#include "services/game_state/game_state.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using qv::QuorvanUI::UITab;
using qv::QuorvanUI::UITabItem;

class UITabTest : public qvtest::EngineTest {
 protected:
  UITabTest() {
    GameObject* root = GameObject::Create("tabs");
    for (int i = 0; i < 3; ++i) AddItem(root, "tab" + std::to_string(i));
    tab = root->AddComponent<UITab>();
    tab->onTabSelected = [this](int index) { trace->push_back("tab " + std::to_string(index)); };
    Frames(1);  // Start selects the first tab: the scripts are not running
    trace->clear();
  }
  // The page is created outside the tab's hierarchy, so its visibility depends on the link alone
  // and not on the item or its parent.
  UITabItem* AddItem(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->AddComponent<engine::Button>();
    auto* item = go->AddComponent<UITabItem>();
    GameObject* page = GameObject::Create(name + " page");
    item->AddLinkObject(page);
    item->AddLinkObject(page);  // once only
    pages.push_back(page);
    // Shared: listeners may run while the engine goes, after the fixture's members.
    auto events = trace;
    item->onSelected.AddListener([events, name] { events->push_back(name + " on"); });
    item->onUnselected.AddListener([events, name] { events->push_back(name + " off"); });
    items.push_back(item);
    return item;
  }

  UITab* tab = nullptr;
  std::vector<UITabItem*> items;
  std::vector<GameObject*> pages;
  std::shared_ptr<std::vector<std::string>> trace = std::make_shared<std::vector<std::string>>();
};

TEST_F(UITabTest, StartSelectsTheFirstItemAndHidesTheOtherPages) {
  EXPECT_EQ(tab->selected(), items[0]);
  EXPECT_EQ(tab->Count(), 3);
  EXPECT_TRUE(items[0]->isSelected());
  EXPECT_TRUE(pages[0]->activeSelf());
  EXPECT_FALSE(pages[1]->activeSelf());
  EXPECT_EQ(items[0]->linkObjList.size(), 1u);
}

TEST_F(UITabTest, AClickSelectsItsItemAndClickingItAgainDoesNothing) {
  // On a click the tab's callback comes between the old item's off and the new item's on;
  // SelectTab called from code reports it last instead.
  items[1]->button()->onClick().Invoke();
  EXPECT_EQ(*trace, (std::vector<std::string>{"tab0 off", "tab 1", "tab1 on"}));
  EXPECT_TRUE(pages[1]->activeSelf());
  EXPECT_FALSE(pages[0]->activeSelf());
  trace->clear();
  items[1]->button()->onClick().Invoke();
  EXPECT_TRUE(trace->empty());
}

TEST_F(UITabTest, SelectTabReportsAfterTheItemAndCanStaySilent) {
  tab->SelectTab(2, false, false);
  EXPECT_EQ(*trace, (std::vector<std::string>{"tab0 off", "tab2 on", "tab 2"}));
  trace->clear();
  // The last argument silences the tab's callback but not the items' own events, which still
  // arrive.
  tab->SelectTab(1, false, true);
  EXPECT_EQ(*trace, (std::vector<std::string>{"tab2 off", "tab1 on"}));
  trace->clear();
  // Forcing the current tab repeats its on event without an off before it, since no item is left.
  tab->SelectCurrentTab(true, false);  // forced: the events and links again
  EXPECT_EQ(*trace, (std::vector<std::string>{"tab1 on", "tab 1"}));
  EXPECT_THROW(tab->SelectTab(3, false, false), std::out_of_range);
  EXPECT_THROW(tab->GetItem(-1), std::out_of_range);
  EXPECT_EQ(tab->IndexOfItem(nullptr), -1);
}

TEST_F(UITabTest, AnItemThatIsNotSelectableIsRecordedButNotShown) {
  // The old item is switched off and the callback still reports index 2, so selected() and the
  // item's own isSelected() disagree here. Code that needs a shown page must ask the item.
  items[2]->set_selectAble(false);
  tab->SelectTab(2, false, false);
  EXPECT_EQ(*trace, (std::vector<std::string>{"tab0 off", "tab 2"}));
  EXPECT_EQ(tab->selected(), items[2]);
  EXPECT_FALSE(items[2]->isSelected());
  EXPECT_FALSE(pages[2]->activeSelf());
}

TEST_F(UITabTest, NewChildrenJoinAtOnceAndResetForgetsTheSelection) {
  // No frame runs between adding the child and counting, so the tab must notice new children
  // without waiting for an update.
  AddItem(tab->gameObject(), "tab3");
  EXPECT_EQ(tab->Count(), 4);
  EXPECT_EQ(tab->IndexOfItem(items[3]), 3);
  tab->Reset();
  EXPECT_EQ(tab->selected(), nullptr);
  EXPECT_FALSE(items[0]->isSelected());
  EXPECT_FALSE(pages[0]->activeSelf());
}

TEST_F(UITabTest, AnItemOutsideATabLogsAndStaysUnselected) {
  GameObject* loose = GameObject::Create("loose");
  loose->AddComponent<engine::Button>();
  auto* item = loose->AddComponent<UITabItem>();
  // The item has a button but no tab above it; selecting it must log and return instead of using a
  // missing parent.
  item->SelectSelf();
  EXPECT_FALSE(item->isSelected());
  EXPECT_TRUE(log_.Contains("UITabItem should be under UITab"));
}

TEST_F(UITabTest, WhileTheGameRunsTheScriptsChooseTheFirstTab) {
  // The flag has to be set before the frame that runs Start, as that is where the first item would
  // be chosen.
  qv::GameState::Current().GameRunning = true;
  GameObject* root = GameObject::Create("scripted tabs");
  UITabItem* first = AddItem(root, "s0");
  root->AddComponent<UITab>();
  Frames(1);
  EXPECT_FALSE(first->isSelected());
}

}  // namespace

// A UI scene's page stacks: showing, showing again, back, back-until and hide with each show
// type and back type; popping from the level that is walked; the scene registry.
#include "ui/framework/ui_scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ui/framework/ui_scene_manager.h"
#include "ui_fixture.h"

namespace {

using qv::UIPageShowType;
using qv::UIScene;
using Step = std::function<std::optional<bool>(UIScene&)>;

// A step is a scene call kept for later, so its arguments are captured by value. Showing has no
// result to check and yields nullopt.
Step Show(const std::string& url, UIPageShowType type = UIPageShowType::Single) {
  return [url, type](UIScene& s) -> std::optional<bool> {
    s.ShowPage(url, type);
    return std::nullopt;
  };
}
// Passes on the scene's answer: true when a page was left, false when, for example, a blocking
// page is on top.
Step Back() {
  return [](UIScene& s) -> std::optional<bool> { return s.BackPage(); };
}
Step BackUntil(const std::string& url) {
  return [url](UIScene& s) -> std::optional<bool> { return s.BackPageUntil(url); };
}
// With pop the page also leaves the stack; without it the page is hidden but keeps its entry and
// remains the top page.
Step Hide(const std::string& url, bool pop) {
  return [url, pop](UIScene& s) -> std::optional<bool> { return s.HidePage(url, pop); };
}

// The pages that are reset before each row and examined after it. "Z" is left out on purpose, as
// the rows use it for a page the scene does not know.
const std::vector<std::string> kTablePages = {"A", "B", "C", "Block", "Overlay"};

// One row of the table: steps run on a scene that shows only A, then the state expected
// afterwards.
struct LifeCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> stack;  // level 0, bottom first
  std::set<std::string> shown;
  // The answer of the last step alone; nullopt when that step is a show or when there are no
  // steps.
  std::optional<bool> lastResult;
  // Empty when no page counts as the top one. A non-blocking page is skipped, so with Overlay
  // above A this is still "A".
  std::string top;
  std::vector<std::string> popped;  // pages whose OnPopup fired, in order
};

class UIScenePagesTest : public uitest::UIFixture {
 protected:
  UIScenePagesTest() { Frames(1); }  // the scene starts and shows its default page A
};

TEST_F(UIScenePagesTest, PageLifeCycleTable) {
  // In the row that shows A again additively, the stack goes from A to A, B and then to B, A: the
  // entry moves instead of being doubled, both pages stay visible and no OnPopup fires.
  const std::vector<LifeCase> cases = {
      {"the default page is shown at start", {}, {"A"}, {"A"}, std::nullopt, "A", {}},
      {"single hides the previous page and keeps it", {Show("B")}, {"A", "B"}, {"B"}, std::nullopt, "B", {}},
      {"showing the current page again changes nothing",
       {Show("B"), Show("B")},
       {"A", "B"},
       {"B"},
       std::nullopt,
       "B",
       {}},
      {"back pops, fires OnPopup and shows the page below", {Show("B"), Back()}, {"A"}, {"A"}, true, "A", {"B"}},
      {"replace hides and pops the previous page",
       {Show("B", UIPageShowType::Replace)},
       {"B"},
       {"B"},
       std::nullopt,
       "B",
       {"A"}},
      {"back from the last page empties the stack",
       {Show("B", UIPageShowType::Replace), Back()},
       {},
       {},
       true,
       "",
       {"A", "B"}},
      {"additive keeps the previous page shown; showing it again moves it up",
       {Show("B", UIPageShowType::Additive), Show("A", UIPageShowType::Additive)},
       {"B", "A"},
       {"A", "B"},
       std::nullopt,
       "A",
       {}},
      {"back-until pops down to the named page and shows it",
       {Show("B"), Show("C"), BackUntil("A")},
       {"A"},
       {"A"},
       true,
       "A",
       {"C", "B"}},
      {"back-until the current page hides nothing", {Show("B"), BackUntil("B")}, {"A", "B"}, {"B"}, true, "B", {}},
      {"back-until an unknown page pops every page of the level",
       {Show("B"), BackUntil("Z")},
       {},
       {},
       false,
       "",
       {"B", "A"}},
      {"a blocking page is the top page and back does not leave it",
       {Show("Block"), Back()},
       {"A", "Block"},
       {"Block"},
       false,
       "Block",
       {}},
      {"a non-blocking page never counts as the top page",
       {Show("Overlay", UIPageShowType::Additive)},
       {"A", "Overlay"},
       {"A", "Overlay"},
       std::nullopt,
       "A",
       {}},
      {"hide without pop keeps the stack", {Show("B"), Hide("B", false)}, {"A", "B"}, {}, true, "B", {}},
      {"hide with pop leaves the page below hidden", {Show("B"), Hide("B", true)}, {"A"}, {}, true, "A", {"B"}},
      {"hiding an unknown page reports false", {Hide("Z", true)}, {"A"}, {"A"}, false, "A", {}},
  };
  std::vector<std::string> popped;
  for (const LifeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene per row: the previous row's pages go with it.
    while (!scene_->StackUrls(0).empty()) scene_->HidePage(scene_->GetCurPageUrl(0), true);
    // Emptying the stack leaves the page objects loaded. They are destroyed so that the next row
    // gets new ones; a surviving listener would record each pop twice.
    for (const std::string& url : kTablePages) {
      if (qv::UIPage* page = scene_->GetPage(url)) engine().DestroyImmediate(page->gameObject());
    }
    scene_->ShowPage("A", UIPageShowType::Single, true, 0, nullptr, -1, true);
    // Pages are loaded before the steps run so that their listeners are in place for the first
    // pop. The url is captured by value because the loop variable ends before the event fires.
    for (const std::string& url : kTablePages) {
      if (qv::UIPage* page = scene_->LoadPage(url)) {
        page->EnsureUIEvent(qv::UIAssembly::UIEventType::OnPopup).AddListener([&popped, url] {
          popped.push_back(url);
        });
      }
    }
    // The clean-up above pops pages that still carry the previous row's listeners, so the list may
    // only be cleared after it.
    popped.clear();
    std::optional<bool> result;
    // Each step overwrites the result, so earlier answers in a row are not checked.
    for (const Step& step : c.steps) result = step(*scene_);
    EXPECT_EQ(scene_->StackUrls(0), c.stack);
    std::set<std::string> shown;
    for (const std::string& url : kTablePages)
      if (Shown(url)) shown.insert(url);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(result, c.lastResult);
    EXPECT_EQ(scene_->topPageUrl(), c.top);
    EXPECT_EQ(popped, c.popped);
  }
}

TEST_F(UIScenePagesTest, PagesAreLoadedOnceNamedAfterTheirTemplateAndPlacedUnderTheirLevelRoot) {
  // Levels 0 to 5 have their root objects before any page asks for them.
  for (int level = 0; level <= 5; ++level) {
    engine::Transform* root = sceneObject_->transform()->Find("Level_" + std::to_string(level));
    ASSERT_NE(root, nullptr) << level;
  }
  scene_->LoadPage("B")->pageLevel = 2;  // the level a page is placed at when none is asked for
  scene_->ShowPage("B");
  scene_->ShowPage("B");
  // Loading B for its level setting is the only load of B; both shows reuse that instance.
  EXPECT_EQ(syncLoads_, 2);  // A at start, then B once
  qv::UIPage* b = scene_->GetPage("B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->transform()->parent()->gameObject()->name(), "Level_2");
  EXPECT_EQ(scene_->GetPageRunningLevel("B"), 2);
  // Each level has its own stack, so B is the only entry here although A was shown first.
  EXPECT_EQ(scene_->StackUrls(2), std::vector<std::string>{"B"});
  EXPECT_EQ(scene_->GetTopPageLevel(), 2);
  // The log names the previous page of the same level. It says "Empty" because level 2 had none,
  // even with A shown on level 0.
  EXPECT_TRUE(log_.Contains("PushStack: Empty ==> B, showType = Single "));
  EXPECT_THROW(scene_->LoadPage("Missing"), std::runtime_error);
}

TEST_F(UIScenePagesTest, LevelsGrowOnDemandUpToTheirBoundAndAbsurdLevelsAreRefused) {
  // Level 7 lies above the roots made at start, so showing the page has to create the roots up to
  // it.
  scene_->LoadPage("B")->pageLevel = 7;
  scene_->ShowPage("B");
  EXPECT_EQ(scene_->totalPageLevel, 7);
  EXPECT_NE(sceneObject_->transform()->Find("Level_7"), nullptr);
  // A level above 31 does not grow the scene. C is placed on the highest level that exists, 7, and
  // no Level_8 appears.
  scene_->ShowPage("C", qv::UIPageShowType::Single, true, 0.0f, {}, 1000000);
  EXPECT_EQ(scene_->totalPageLevel, 7);
  EXPECT_EQ(scene_->GetPageRunningLevel("C"), 7);
  EXPECT_EQ(sceneObject_->transform()->Find("Level_8"), nullptr);
  EXPECT_TRUE(log_.Contains("Page level 1000000 of C is above 31; it is placed on level 7"));
}

// An entry of a url can sit on a level other than the one it was last placed at (shown at level
// 0, then shown again at level 1). Going back on level 0 must pop it from level 0 and report
// that something changed; back-until must end.
TEST_F(UIScenePagesTest, BackPopsFromTheLevelItWalks) {
  scene_->ShowPage("B");
  scene_->ShowPage("C");
  // The old entry of B stays on level 0, so the url is now in two stacks while its placement says
  // level 1.
  scene_->ShowPage("B", UIPageShowType::Additive, true, 0, nullptr, 1);  // B now placed at level 1
  ASSERT_EQ(scene_->StackUrls(0), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(scene_->BackPage(0));
  // Only C is gone. The B entry of level 0 is still there, below where C was.
  EXPECT_EQ(scene_->StackUrls(0), (std::vector<std::string>{"A", "B"}));
  // "Z" is nowhere, so B and A are popped from level 0 and the answer is false. The stack of level
  // 1 is not touched.
  EXPECT_FALSE(scene_->BackPageUntil(0, "Z")) << "ends, with the level emptied";
  EXPECT_TRUE(scene_->StackUrls(0).empty());
  EXPECT_EQ(scene_->StackUrls(1), std::vector<std::string>{"B"});
}

TEST_F(UIScenePagesTest, UnregisteringAReplacedSceneKeepsTheNewerSceneOfItsName) {
  engine::GameObject* second = engine().CreateGameObject("MainUI");
  // The object is active already, so adding the component registers the scene at once and takes
  // over the name "MainUI".
  auto* newer = second->AddComponent<UIScene>();
  EXPECT_EQ(qv::UISceneManager::GetScene("MainUI"), newer);
  EXPECT_EQ(qv::UISceneManager::Current(), newer) << "enabled last";
  // The older scene may remove the registration only if it is its own; otherwise the newer one
  // could no longer be found by name.
  engine().DestroyImmediate(sceneObject_);  // the older scene of that name unregisters
  EXPECT_EQ(qv::UISceneManager::GetScene("MainUI"), newer);
  engine().DestroyImmediate(second);
  // With the last scene gone the registry is empty, and activating a scene by its name throws.
  EXPECT_TRUE(qv::UISceneManager::Scenes().empty());
  EXPECT_THROW(qv::UISceneManager::SetActiveScene("MainUI"), std::invalid_argument);
}

}  // namespace

// UI groups: loaders of a page loaded over frames at its first show, the path they announce
// their group under, and the escape key handed to the group shown last.
#include "ui/framework/ui_group_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/ui/input/input.h"
#include "resources/game_res_loader.h"
#include "tools/content/asset_sources.h"
#include "tools/content/content_builder.h"
#include "ui/framework/register_types.h"
#include "ui/framework/ui_group.h"
#include "ui_fixture.h"

namespace {

using qv::UIGroup;
using qv::UIGroupLoader;

// Each test starts with the "ui" bundle loaded and a hook that records the path of every attached
// group in order. MakeShop builds the page the loaders sit on; the tests then drive the loaders
// through the page, directly, or by the escape key.
class UIGroupsTest : public uitest::UIFixture {
 protected:
  UIGroupsTest() {
    // The template below names its component by the string "UIGroup", so the framework types are
    // registered before anything is built from it.
    qv::RegisterUIFrameworkTypes();
    // One bundle holding the group template, read from the packaged copy.
    std::vector<engine::BundleAssetSource> assets;
    const std::string group =
        R"({"name": "Group", "components": [{"type": "UIGroup", "fields": {"_isSupportEscape": true}}]})";
    const std::string bare = R"({"name": "Bare"})";
    assets.push_back(qvcontent::MakeAsset("Assets/Game/ui/group.prefab", {group.begin(), group.end()}));
    assets.push_back(qvcontent::MakeAsset("Assets/Game/ui/bare.prefab", {bare.begin(), bare.end()}));
    // Taken before the sources are moved into BuildBundle, because a moved-from vector no longer
    // has contents to rely on.
    const std::string hash = qvcontent::ContentHash(assets).ToString();
    const std::vector<uint8_t> built = qvcontent::BuildBundle("ui", std::move(assets), true);
    // The file name has to match the bundle name given to LoadAssetBundle below.
    qvtest::WriteFile(std::filesystem::path(engine::Application::streamingAssetsPath()) / "ui",
                      std::string(built.begin(), built.end()));
    bool loaded = false;
    qv::GameResLoader::INSTANCE()->LoadAssetBundle("ui", "Main", hash, {}, true, [&loaded](bool ok) { loaded = ok; });
    // The load reports through a callback, so frames run until it does. The bound of 20 turns a
    // load that does not report into a failed expectation instead of an endless loop.
    for (int i = 0; i < 20 && !loaded; ++i) Frames(1);
    EXPECT_TRUE(loaded);
    qv::UIGroupLoader::OnUIGroupAttached() = [this](const std::string& path, UIGroup*) { attached_.push_back(path); };
  }

  // A page "Shop(Clone)" with loaders at Tabs/Left/Slot<i> for each template given.
  qv::UIPage* MakeShop(const std::vector<std::string>& templates, bool autoLoad) {
    engine::GameObject* shop = engine().CreateGameObject("Shop(Clone)", sceneObject_->transform());
    // Inactive while it is built, so that each loader has its fields and its place in the tree
    // before it awakes.
    shop->SetActive(false);
    auto* page = shop->AddComponent<qv::UIPage>();
    engine::GameObject* tabs = engine().CreateGameObject("Tabs", shop->transform());
    engine::GameObject* left = engine().CreateGameObject("Left", tabs->transform());
    for (size_t i = 0; i < templates.size(); ++i) {
      engine::GameObject* slot = engine().CreateGameObject("Slot" + std::to_string(i), left->transform());
      auto* loader = slot->AddComponent<UIGroupLoader>();
      loader->groupPrefabName = templates[i];
      // The index goes into both names, so loader 0 gets the whole path "Shop/Tabs/Left/Slot0/G0".
      loader->groupName = "G" + std::to_string(i);
      loader->isAutoLoad = autoLoad;
      // The list keeps growing over several MakeShop calls; after a second call the newest loader
      // is back(), not index 0.
      loaders_.push_back(loader);
    }
    shop->SetActive(true);  // loaders find their page when they awake
    return page;
  }

  // Press and release get a frame each, so the press is handled before the key goes up and the
  // next call counts as a new press.
  void PressEscape() {
    engine::Input::instance().KeyDown(engine::KeyCode::Escape);
    Frames(1);
    engine::Input::instance().KeyUp(engine::KeyCode::Escape);
    Frames(1);
  }

  std::vector<std::string> attached_;
  std::vector<UIGroupLoader*> loaders_;
};

TEST_F(UIGroupsTest, AutoLoadGroupsLoadOnePerFrameAtTheFirstShowOnly) {
  qv::UIPage* shop = MakeShop({"ui/group", "ui/group", "ui/group"}, true);
  // Cleared after the shop became active, yet the show below still passes over this loader. Slot2
  // therefore loads in the very next frame.
  loaders_[1]->isAutoLoad = false;
  EXPECT_EQ(loaders_[0]->loaderName(), "Tabs/Left/Slot0");
  // The page name drops the "(Clone)" of the object's name, while the scene's url for the same
  // page keeps it.
  EXPECT_EQ(loaders_[0]->pageName(), "Shop");
  EXPECT_EQ(loaders_[0]->groupWholePath(), "Shop/Tabs/Left/Slot0/G0");
  shop->Show(0.0f);
  EXPECT_EQ(attached_, std::vector<std::string>{"Shop/Tabs/Left/Slot0/G0"}) << "the first at once";
  Frames(1);
  EXPECT_EQ(attached_, (std::vector<std::string>{"Shop/Tabs/Left/Slot0/G0", "Shop/Tabs/Left/Slot2/G2"}))
      << "a loader without auto-load costs no frame";
  ASSERT_NE(loaders_[0]->uiGroup(), nullptr);
  EXPECT_EQ(loaders_[0]->uiGroup()->gameObject()->name(), "G0");
  EXPECT_TRUE(loaders_[0]->uiGroup()->isGroupAttached);
  EXPECT_EQ(loaders_[1]->uiGroup(), nullptr);
  // The second show would attach Slot0 and Slot2 again if loading were tied to every show; the
  // count staying at 2 shows that it is not.
  shop->Hide();
  shop->Show(0.0f);
  Frames(2);
  EXPECT_EQ(attached_.size(), 2u) << "later shows load nothing";
}

TEST_F(UIGroupsTest, ATemplateWithoutAGroupIsDestroyedAndReportedAsNone) {
  MakeShop({"ui/bare"}, false);
  int calls = 0;
  // A marker that is not null and is not dereferenced. It shows that the callback really wrote
  // null instead of leaving the variable as it was.
  UIGroup* reported = reinterpret_cast<UIGroup*>(1);
  loaders_[0]->LoadUIGroup([&](UIGroup* group) {
    ++calls;
    reported = group;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(reported, nullptr);
  // One frame lets the destruction of the bare instance take effect before the children are
  // counted.
  Frames(1);
  EXPECT_EQ(loaders_[0]->transform()->childCount(), 0);
  // From here reported is already null, so only a group that was loaded after all could fail the
  // last check.
  qv::GameState::Current().GameRunning = false;
  MakeShop({"ui/group"}, false);
  loaders_.back()->LoadUIGroup([&](UIGroup* group) { reported = group; });
  EXPECT_EQ(reported, nullptr) << "nothing loads before the game runs";
}

TEST_F(UIGroupsTest, EscapeGoesToTheGroupShownLastThenToThePage) {
  qv::UIPage* shop = MakeShop({"ui/group", "ui/group"}, false);
  scene_->ShowPage("A");
  std::vector<std::string> escapes;
  // Both hooks write to one list, so the final comparison checks the order between groups and page
  // as well as the receivers.
  qv::UIPage::OnPageEscape() = [&](const std::string& page) { escapes.push_back("page " + page); };
  qv::UIPage::OnGroupEscape() = [&](UIGroup* group) { escapes.push_back("group " + group->gameObject()->name()); };
  // Shop becomes the top page.
  shop->Hide();
  scene_->ShowPage("Shop(Clone)");
  ASSERT_EQ(scene_->topPageUrl(), "Shop(Clone)");
  // G1 is shown before G0, against the order of creation, so the first escape going to G0 follows
  // the order of showing.
  loaders_[1]->SetGroupActive(true);
  loaders_[0]->SetGroupActive(true);
  loaders_[0]->uiGroup()->Show(0.0f);  // a second show request registers nothing twice
  EXPECT_EQ(shop->escapeGroups().size(), 2u);
  PressEscape();
  loaders_[0]->SetGroupActive(false);
  PressEscape();
  loaders_[1]->SetGroupActive(false);
  PressEscape();
  // With no group hook the escape falls through to the page although G1 is shown, which gives the
  // second "page Shop(Clone)" entry.
  qv::UIPage::OnGroupEscape() = nullptr;
  loaders_[1]->SetGroupActive(true);
  PressEscape();
  EXPECT_EQ(escapes, (std::vector<std::string>{"group G0", "group G1", "page Shop(Clone)", "page Shop(Clone)"}));
  qv::UIPage::OnPageEscape() = nullptr;
  PressEscape();
  EXPECT_EQ(escapes.size(), 4u) << "without the page hook nothing reacts";
}

TEST_F(UIGroupsTest, EscapeWithNoCurrentPageOrABlockingPageDoesNothing) {
  int escapes = 0;
  qv::UIPage::OnPageEscape() = [&](const std::string&) { ++escapes; };
  // Popping the only page leaves the top url empty, so the key has no page to go to.
  scene_->HidePage("A", true);
  ASSERT_EQ(scene_->topPageUrl(), "");
  PressEscape();
  // Block becomes the current page, but its back type keeps the escape from being announced.
  scene_->ShowPage("Block");
  PressEscape();
  EXPECT_EQ(escapes, 0);
  // An ordinary page on top does receive the key, so the zero above cannot come from a hook that
  // is not connected.
  scene_->ShowPage("B");
  PressEscape();
  EXPECT_EQ(escapes, 1);
}

}  // namespace

// The dynamic lists from scripts: their member counts, and scripts that fill a vertical list
// with tables of known and unknown sizes, scroll it with sounds, and hand it bad data.
#include <gmock/gmock.h>

#include <string>

#include "engine/core/gameobject.h"
#include "engine/luart/lua_stack.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "engine/ui/setup/engine_ui.h"
#include "lua/bindings/bind_lists.h"
#include "media/audio_manager.h"
#include "media/media_hooks.h"
#include "support/lua_fixture.h"
#include "support/lua_surface.h"
#include "ui/lists/ui_dynamic_list_views.h"

namespace {

using luatest::Surface;
using luatest::SurfaceOf;
using qv::UIHorizontalOrVerticalDynamicList;
using qv::UIVerticalDynamicListView;
using testing::HasSubstr;

class DynamicListBindingsTest : public luatest::LuaTest {
 protected:
  DynamicListBindingsTest() {
    engine::SetUpEngineUI();
    engine::LuaEnvironmentOptions options;
    options.registrars = qv::AllBindLists();
    Start(options);
  }
};

TEST_F(DynamicListBindingsTest, EveryBoundTypeHasTheMembersOfItsScriptInterface) {
  EXPECT_EQ(SurfaceOf<UIHorizontalOrVerticalDynamicList>(L()), (Surface{0, 16, 16, 13}));
  EXPECT_EQ((SurfaceOf<UIVerticalDynamicListView, UIHorizontalOrVerticalDynamicList>(L())), (Surface{0, 1, 1, 1}));
  EXPECT_EQ((SurfaceOf<qv::UIHorizontalDynamicListView, UIHorizontalOrVerticalDynamicList>(L())),
            (Surface{0, 1, 2, 2}));
  EXPECT_THAT(Eval("select(2, pcall(UIHorizontalOrVerticalDynamicList))"), HasSubstr("has no constructor"));
  EXPECT_EQ(Eval("UIVerticalDynamicListView().minItemSize"), "10.0");
  EXPECT_EQ(Eval("UIHorizontalDynamicListView().renderDataEndIndex"), "-1");
}

// A vertical list 120 high on a canvas; items are made by the script from their tables ("H" is
// the item's preferred height), and every request and release is recorded by the script.
class DynamicListScriptTest : public DynamicListBindingsTest {
 protected:
  DynamicListScriptTest() {
    engine::GameObject* canvas = engine().CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine().CreateGameObject("List", canvas->transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->set_sizeDelta({100, 120});
    scroll = go->AddComponent<engine::ScrollRect>();
    scroll->set_horizontal(false);
    scroll->inertia = false;
    engine::GameObject* contentGo = engine().CreateGameObject("Content", go->transform());
    content = contentGo->AddComponent<engine::RectTransform>();
    content->set_pivot({0.5f, 1});
    content->set_anchorMin({0, 1});
    content->set_anchorMax({1, 1});
    scroll->set_content(content);
    list = go->AddComponent<UIVerticalDynamicListView>();
    list->itemContainer()->gameObject()->GetComponent<engine::VerticalLayoutGroup>()->set_spacing(10);
    engine::LuaPush(L(), static_cast<UIHorizontalOrVerticalDynamicList*>(list));
    lua_setglobal(L(), "list");
    EXPECT_TRUE(Run(R"(
      requested, released = {}, {}
      sameAsBefore = function(old, new) return old == new end
      list.onRequestItem = function(data, index)
        requested[#requested + 1] = index
        if type(data) == "table" and data.none then return nil end
        local go = GameObject("Item" .. index)
        local rt = go:AddComponent("RectTransform")
        local element = go:AddComponent("LayoutElement")
        if type(data) == "table" and data.H then element.preferredHeight = data.H end
        return rt
      end
      list.onReleaseItem = function(item)
        released[#released + 1] = item.gameObject.name
        Object.Destroy(item.gameObject)
      end
      function rows(count, make)
        local out = {}
        for i = 1, count do out[i] = make(i - 1) end
        return out
      end
      function shown()
        local out = {}
        for i = list.renderDataStartIndex, list.renderDataEndIndex do
          local item = list:IndexOfRenderer(i)
          out[#out + 1] = item and item.gameObject.name or "-"
        end
        return table.concat(out, ",")
      end
    )"));
  }
  // Checks that the shown range and the shown entries match.
  void ExpectRangeMatchesEntries() {
    const int span = list->renderDataEndIndex() - list->renderDataStartIndex() + 1;
    EXPECT_EQ(static_cast<int>(list->renderTransforms().size()), std::max(span, 0));
  }

  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  UIVerticalDynamicListView* list = nullptr;
};

TEST_F(DynamicListScriptTest, KnownSizesPlaceTheSpacersAndShowTheItemsInView) {
  // Sizes 100, 50, 50 with spacing 10 in a view of 120: content 230; walking from the end 60 is
  // not above 110, 120 is, so items 0 and 1 show, with 0 before them and 60 after.
  ASSERT_TRUE(Run(R"(
    list:Setup({}, 10, sameAsBefore)
    list:UpdateDatas({{Key = "a", Size = 100, H = 100}, {Key = "b", Size = 50, H = 50},
                      {Key = "c", Size = 50, H = 50}}, false, "")
  )"));
  Frames(3);
  EXPECT_EQ(Eval("list.contentSize"), "230.0");
  EXPECT_EQ(Eval("shown()"), "Item0,Item1");
  EXPECT_EQ(list->preFlexRect()->preferredHeight(), 0);
  EXPECT_EQ(list->nextFlexRect()->preferredHeight(), 60);
  EXPECT_TRUE(list->isKeySize());
  // The container puts its spacing only between its items, the spacers count it after each.
  EXPECT_EQ(content->rect().height, 220);
}

TEST_F(DynamicListScriptTest, UnknownSizesAreMeasuredByWalkingToTheEnd) {
  // Thirty rows of 20, 30 or 40 that the list does not know: with canRefreshSize it walks the
  // position from 0 to 1 over count + 1 frames, measuring each row as it shows.
  ASSERT_TRUE(Run(R"(
    learned = {}
    list.onItemSizeModify = function(key, size) learned[key] = size end
    list:Setup({}, 10, sameAsBefore)
    list:UpdateDatas(rows(30, function(i) return {Key = "row" .. i, H = 20 + (i % 3) * 10} end), true, "")
  )"));
  EXPECT_EQ(list->refreshSizeTimes(), 30);
  EXPECT_EQ(Eval("list.contentSize"), "600.0") << "unknown rows count as the minimum 10 plus spacing";
  Frames(31);
  EXPECT_EQ(list->refreshSizeTimes(), -1);
  Frames(3);
  int sum = 0;
  for (int i = 0; i < 30; ++i) sum += 20 + (i % 3) * 10 + 10;
  EXPECT_EQ(Eval("list.contentSize"), std::to_string(sum) + ".0");
  EXPECT_EQ(Eval("learned.row0"), "20.0");
  EXPECT_EQ(Eval("learned.row29"), "40.0");
  EXPECT_EQ(Eval("list.renderDataEndIndex"), "29") << "the walk ends at the end of the list";
  EXPECT_NEAR(list->progress(), 1, 1e-4);
  ExpectRangeMatchesEntries();
  // Rows appended at the end: only those after the last known size are walked to.
  ASSERT_TRUE(Run(R"(
    list:AppendData(rows(4, function(i) return {Key = "new" .. i, H = 50} end), true)
  )"));
  EXPECT_EQ(list->refreshSizeTimes(), 4);
  Frames(8);
  EXPECT_EQ(Eval("learned.new3"), "50.0");
  EXPECT_EQ(Eval("list.renderDataEndIndex"), "33");
}

TEST_F(DynamicListScriptTest, IndexKeysCarryTheirPrefixAndShrinkingDataReleasesTheShownItems) {
  ASSERT_TRUE(Run(R"(
    learned = {}
    list.onItemSizeModify = function(key, size) learned[key] = size end
    list:Setup({}, 10, sameAsBefore)
    list:UpdateDatas(rows(50, function(i) return i * 2 end), false, "chat")
  )"));
  Frames(3);
  EXPECT_FALSE(list->isKeySize());
  // Every row is 10 (no layout element preference): the view of 120 holds 6 rows of 20.
  EXPECT_EQ(Eval("shown()"), "Item0,Item1,Item2,Item3,Item4,Item5");
  EXPECT_EQ(Eval("list:GetData(3)"), "6");
  ASSERT_TRUE(Run("list.progress = 0.5"));
  Frames(3);
  const std::string middle = Eval("shown()");
  // Rows are measured at the pass after they show, under their prefixed index keys.
  EXPECT_EQ(Eval("learned.chat0"), "10.0");
  EXPECT_THAT(middle, HasSubstr("Item24"));
  // The data shrinks under the shown rows: they go, the three that remain show.
  ASSERT_TRUE(Run(R"(
    released = {}
    list:UpdateDatas({"a", "b", "c"}, false, "chat")
  )"));
  Frames(3);
  EXPECT_EQ(Eval("#released"), "6");
  EXPECT_EQ(Eval("shown()"), "Item0,Item1,Item2");
  ExpectRangeMatchesEntries();
  EXPECT_THAT(reportedErrors, testing::IsEmpty());
}

TEST_F(DynamicListScriptTest, APositionWithoutItemKeepsItsPlaceSoReleasesHitTheirOwnItems) {
  ASSERT_TRUE(Run(R"(
    list:Setup({}, 10, sameAsBefore)
    list:UpdateDatas(rows(40, function(i) return {Key = "k" .. i, Size = 20, H = 20, none = (i == 2)} end), false, "")
  )"));
  Frames(3);
  ASSERT_TRUE(Run("released = {}"));
  // Rows of 20 + 10: four fill the view of 120, the gap of index 2 stays in its place.
  EXPECT_EQ(Eval("shown()"), "Item0,Item1,-,Item3");
  EXPECT_EQ(Eval("list:IndexOfRenderer(2)"), "nil");
  EXPECT_EQ(Eval("list:IndexOfRenderer(3).gameObject.name"), "Item3");
  EXPECT_TRUE(log_.Contains("no item for index 2"));
  ExpectRangeMatchesEntries();
  // Scrolling on releases exactly the rows that leave, in order, never the gap's neighbour twice.
  ASSERT_TRUE(Run("list.progress = 0.2"));
  Frames(3);
  EXPECT_EQ(Eval("table.concat(released, ',')"), "Item0,Item1,Item3");
  ExpectRangeMatchesEntries();
  ASSERT_TRUE(Run("list.progress = 1"));
  Frames(3);
  EXPECT_EQ(Eval("list.renderDataEndIndex"), "39");
  EXPECT_EQ(Eval("list:IndexOfRenderer(39).gameObject.name"), "Item39");
  ExpectRangeMatchesEntries();
}

TEST_F(DynamicListScriptTest, GetDataOutsideTheDataIsLoggedAndNil) {
  ASSERT_TRUE(Run(R"(
    list:Setup({"x", "y"}, 10, sameAsBefore)
    low, high, inside = list:GetData(-1), list:GetData(2), list:GetData(1)
  )"));
  EXPECT_EQ(Eval("low"), "nil");
  EXPECT_EQ(Eval("high"), "nil");
  EXPECT_EQ(Eval("inside"), "y");
  EXPECT_TRUE(log_.Contains("GetData: index = -1"));
  EXPECT_TRUE(log_.Contains("GetData: index = 2"));
  // UpdateData and InsertData outside the data change nothing.
  ASSERT_TRUE(Run("list:UpdateData(5, 'z') list:InsertData(3, {'z'})"));
  EXPECT_EQ(list->dataCount(), 2);
  EXPECT_TRUE(log_.Contains("InsertData: index = 3"));
}

TEST_F(DynamicListScriptTest, ItemsAreFoundByTheirVeryDataValue) {
  ASSERT_TRUE(Run(R"(
    data = rows(5, function(i) return {Key = "r" .. i, Size = 20, H = 20} end)
    list:Setup({}, 10, sameAsBefore)
    list:UpdateDatas(data, false, "")
  )"));
  Frames(3);
  EXPECT_EQ(Eval("list:IndexOfRendererByData(data[4]).gameObject.name"), "Item3");
  EXPECT_EQ(Eval("list:IndexOfRendererByData({Key = 'r3', Size = 20, H = 20})"), "nil")
      << "an equal table is another value";
  EXPECT_EQ(Eval("list:IndexOfRendererByData(42)"), "nil");
  EXPECT_EQ(Eval("list:IndexOfRenderer(5)"), "nil");
}

TEST_F(DynamicListBindingsTest, AHorizontalListRunsLeftToRight) {
  engine::GameObject* canvas = engine().CreateGameObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* go = engine().CreateGameObject("Row", canvas->transform());
  go->AddComponent<engine::RectTransform>()->set_sizeDelta({120, 40});
  auto* scroll = go->AddComponent<engine::ScrollRect>();
  scroll->set_vertical(false);
  engine::GameObject* contentGo = engine().CreateGameObject("Content", go->transform());
  auto* content = contentGo->AddComponent<engine::RectTransform>();
  content->set_pivot({0, 0.5f});
  content->set_anchorMin({0, 0});
  content->set_anchorMax({0, 1});
  scroll->set_content(content);
  auto* list = go->AddComponent<qv::UIHorizontalDynamicListView>();
  engine::LuaPush(L(), list);
  lua_setglobal(L(), "row");
  ASSERT_TRUE(Run(R"(
    row.onRequestItem = function(data, index)
      local go = GameObject("Cell" .. index)
      local rt = go:AddComponent("RectTransform")
      go:AddComponent("LayoutElement").preferredWidth = data.Size
      return rt
    end
    local cells = {}
    for i = 1, 20 do cells[i] = {Key = "c" .. i, Size = 30} end
    row:Setup({}, 10, nil)
    row:UpdateDatas(cells, false, "")
  )"));
  Frames(3);
  EXPECT_EQ(Eval("row.contentSize"), "600.0");
  EXPECT_EQ(Eval("row.viewSize"), "120.0");
  EXPECT_EQ(Eval("row.renderDataStartIndex .. '-' .. row.renderDataEndIndex"), "0-3");
  EXPECT_EQ(list->preFlexRect()->preferredWidth(), 0);
  EXPECT_EQ(list->nextFlexRect()->preferredWidth(), 480);
  ASSERT_TRUE(Run("row.progress = 1"));
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1) << "progress 1 is the right end";
  Frames(3);
  EXPECT_EQ(Eval("row.renderDataStartIndex .. '-' .. row.renderDataEndIndex"), "16-19");
  EXPECT_EQ(Eval("row._viewPort.gameObject.name .. row.viewPort.gameObject.name"), "RowRow");
}

TEST_F(DynamicListScriptTest, ValuesWithoutKeysInKeyModeCountAtTheMinimumSize) {
  ASSERT_TRUE(Run(R"(
    list:Setup({}, 10, sameAsBefore)
    list:UpdateDatas({{Key = "a", Size = 30, H = 30}, 7, {Size = 40, H = 40}, {Key = "d", Size = 30, H = 30}},
                     false, "")
  )"));
  Frames(3);
  EXPECT_TRUE(list->isKeySize());
  // 30 + 10 + 10 + 30, each with spacing 10.
  EXPECT_EQ(Eval("list.contentSize"), "120.0");
  EXPECT_TRUE(log_.Contains("2 data values are no tables with a string \"Key\" (the first at index 1)"));
  EXPECT_EQ(Eval("shown()"), "Item0,Item1,Item2,Item3");
  // Measuring the shown rows keeps the keyed sizes; the keyless ones are not remembered.
  list->MarkAllDirty();
  Frames(2);
  EXPECT_EQ(Eval("list.contentSize"), "120.0");
  EXPECT_THAT(reportedErrors, testing::IsEmpty());
}

TEST_F(DynamicListScriptTest, WithoutAComparisonChangedDataRebuildsTheShownItems) {
  ASSERT_TRUE(Run(R"(
    list:Setup({}, 10, nil)
    list:UpdateDatas(rows(3, function(i) return {Key = "r" .. i, Size = 20, H = 20} end), false, "")
    list:UpdateIfDirty()
    requested = {}
    list:UpdateDatas(rows(3, function(i) return {Key = "r" .. i, Size = 20, H = 20} end), false, "")
    list:UpdateIfDirty()
  )"));
  EXPECT_EQ(Eval("table.concat(requested, ',')"), "0,1,2");
  // With a comparison, equal values keep their items and a forced one is rebuilt.
  ASSERT_TRUE(Run(R"(
    local same = rows(3, function(i) return {Key = "r" .. i, Size = 20, H = 20} end)
    list:Setup(same, 10, function(old, new) return old.Key == new.Key end)
    list:UpdateIfDirty()
    requested = {}
    list:UpdateDatas(rows(3, function(i) return {Key = "r" .. i, Size = 20, H = 20} end), false, "")
    list:MarkItemDirty(1)
    list:UpdateIfDirty()
  )"));
  EXPECT_EQ(Eval("table.concat(requested, ',')"), "1");
  ExpectRangeMatchesEntries();
}

TEST_F(DynamicListScriptTest, AFailingComparisonOrRequestIsLoggedAndTheListCarriesOn) {
  ASSERT_TRUE(Run(R"(
    list:Setup({}, 10, function(old, new) return "not a flag" end)
    list:UpdateDatas(rows(2, function(i) return {Key = "r" .. i, Size = 20, H = 20} end), false, "")
    list:UpdateIfDirty()
    list.onRequestItem = function(data, index) return 42 end
    list:MarkAllDirty()
    list:UpdateIfDirty()
  )"));
  EXPECT_TRUE(log_.Contains("the comparison of index 0 failed"));
  EXPECT_TRUE(log_.Contains("onRequestItem of index 0 failed"));
  EXPECT_EQ(Eval("shown()"), "-,-");
  ExpectRangeMatchesEntries();
}

// Scroll sounds: a scroll of more than the interval plays one of the list's sounds, except within
// a second of new data.
class DynamicListSoundTest : public DynamicListScriptTest {
 protected:
  DynamicListSoundTest() {
    qv::InstallMediaHooks();
    tick = engine::BuiltinAudioClips::Add("audio/main/ui/tick", 1);
    tock = engine::BuiltinAudioClips::Add("audio/main/ui/tock", 1);
  }
  // The clip the first sound channel plays, or null.
  engine::AudioClip* Playing() {
    engine::Transform* channel = qv::AudioManager::INSTANCE()->transform()->Find("SoundPlayer_0");
    if (channel == nullptr) return nullptr;
    auto* source = channel->gameObject()->GetComponent<engine::AudioSource>();
    return source->isPlaying() ? source->clip() : nullptr;
  }
  void ScrollTo(float progress) {
    scroll->set_verticalNormalizedPosition(1 - progress);
    Frames(1);
  }
  engine::AudioClip* tick = nullptr;
  engine::AudioClip* tock = nullptr;
};

TEST_F(DynamicListSoundTest, ScrollingPlaysARandomSoundButNotRightAfterNewData) {
  ASSERT_TRUE(Run(R"(
    list.scrollSoundList:Add("tick")
    list.scrollSoundList:Add("tock")
    list:Setup({}, 10, sameAsBefore)
    list:UpdateDatas(rows(100, function(i) return {Key = "r" .. i, Size = 20, H = 20} end), false, "")
  )"));
  Frames(10);  // the list holds its requested position 0 and stops watching it
  ScrollTo(0.3);
  EXPECT_EQ(Playing(), nullptr) << "within a second of UpdateDatas";
  Frames(70);  // past the quiet second
  ScrollTo(0.32);
  EXPECT_EQ(Playing(), nullptr) << "0.02 from the last sound's progress is within the interval";
  ScrollTo(0.4);
  engine::AudioClip* played = Playing();
  EXPECT_TRUE(played == tick || played == tock);
  EXPECT_EQ(Eval("list.scrollSoundList.Count"), "2");
  // A disabled list does not listen to its scroll view.
  Frames(70);
  ASSERT_EQ(Playing(), nullptr) << "the sound of one second is over";
  list->set_enabled(false);
  ScrollTo(0.7);
  EXPECT_EQ(Playing(), nullptr);
  list->set_enabled(true);
  Frames(10);
  ScrollTo(0.9);
  EXPECT_NE(Playing(), nullptr);
}

}  // namespace

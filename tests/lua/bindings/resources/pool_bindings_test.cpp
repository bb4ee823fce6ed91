/*
 * Exercises object pools, pool containers and pooled objects from Lua. Each chunk performs a whole
 * sequence, records what it saw in script globals as text, and the C++ side reads these back with
 * Global. Locals in a chunk are lost when it ends, so whatever a later check needs must be a
 * global. Some tests also look at the native pool to confirm that no instance is left in use.
 */
#include <gtest/gtest.h>

#include <string>

#include "pool_bindings_fixture.h"
#include "resources/pools/game_object_pool.h"
#include "resources/pools/game_object_pool_container.h"
#include "services/game_state/game_state.h"

namespace poolbindings {
namespace {

TEST_F(PoolBindingsTest, ScriptsRequestAndReleaseThroughTheService) {
  // Without the force argument a request gives nil while the template has no pool; passing true
  // creates one. A released instance is handed out again, so a, b and the third request are the
  // same object. The full path and the bare name lead to the same pool.
  ASSERT_TRUE(Run(R"lua(
    local pool = GameObjectPool.INSTANCE
    unforced = tostring(pool:Request("hero_cell"))
    local a = pool:Request("ui/other/prefabs/hero_cell.prefab", true)
    name = a.prefabName
    pool:Release(a.gameObject)
    holder = a.transform.parent.gameObject.name
    local b = pool:Request("hero_cell")
    same = tostring(a == b)
    b:Release()
    again = tostring(pool:Request("hero_cell") == a)
    GameObjectPool.ReleaseAll("hero_cell")
    GameObjectPool.ReleaseObject(a.gameObject)
    free = tostring(pool:IsSamePrefab(a, "ui/other/prefabs/hero_cell.prefab")) .. tostring(pool:IsSamePrefab(nil, "x"))
  )lua"));
  EXPECT_EQ(Global("unforced"), "nil");
  EXPECT_EQ(Global("name"), "hero_cell");
  // A released instance is parked under an object that carries the template's name.
  EXPECT_EQ(Global("holder"), "hero_cell");
  EXPECT_EQ(Global("same"), "true");
  EXPECT_EQ(Global("again"), "true");
  // The instance matches the full path although its prefabName is the bare name; a nil item gives
  // false, not an error.
  EXPECT_EQ(Global("free"), "truefalse");
  // The instance was released by ReleaseAll and then once more by ReleaseObject, and the count
  // still ends at zero rather than below it.
  EXPECT_EQ(qv::GameObjectPool::INSTANCE()->GetPool("hero_cell")->busyCount(), 0);
}

TEST_F(PoolBindingsTest, ResetListenerFieldAndClearing) {
  // Goes through the service's remaining calls in one sequence. The listener is a global counter,
  // so resets from any step would be counted, including those after the pool is cleared.
  ASSERT_TRUE(Run(R"lua(
    local pool = GameObjectPool.INSTANCE
    folder = pool.prefabFolder
    resets = 0
    pool:RegisterResetListener("hero_cell", function(obj) resets = resets + 1; last = obj.prefabName end)
    pool:RegisterResetListener("hero_cell", nil)  -- no listener: the earlier one stays
    local a = pool:Request("hero_cell", true)
    pool:ResetPoolGameObject(a)
    id = a.poolItemId
    pool:ReleaseAll()
    pool:ReleasePoolAll("hero_cell")
    GameObjectPool.Clear("hero_cell")
    cleared = tostring(pool:Request("hero_cell"))
    pool:PreRequest("hero_cell", 2)
    pool:ClearPool("hero_cell")
    pool:ClearAll()
    pool:Initialize()
    resets, id = tostring(resets), tostring(id)
  )lua"));
  EXPECT_EQ(Global("folder"), "ui/other/prefabs/");
  // Converted at the very end of the chunk, so two is the total for the whole sequence; clearing
  // and PreRequest add nothing beyond it.
  EXPECT_EQ(Global("resets"), "2");
  EXPECT_EQ(Global("last"), "hero_cell");
  EXPECT_EQ(Global("id"), "0");
  // After Clear an unforced request gives nil again, just as before the pool was first made.
  EXPECT_EQ(Global("cleared"), "nil");
}

// Each case pairs a chunk with a piece of the message it must raise, so wording around that piece
// may vary.
TEST_F(PoolBindingsTest, BadCallsRaiseScriptErrors) {
  struct Case {
    const char* code;
    const char* error;
  };
  for (const Case& c : {
           Case{"GameObjectPool.INSTANCE:Request(1, 2, 3)", "No matched override function to call"},
           Case{"GameObjectPool.INSTANCE:PreRequest('no_such_cell', 2)", "PreRequest failed for no_such_cell"},
           Case{"GameObjectPool()", "GameObjectPool has no constructor"},
           Case{"GameObjectPoolContainer()", "GameObjectPoolContainer has no constructor"},
           Case{"QVPoolItem()", "QVPoolItem has no constructor"},
           Case{"PrefabLoader()", "PrefabLoader has no constructor"},
           Case{"local x = GameObject('c'):AddComponent('GameObjectPoolContainer').onPoolRefresh", "write-only"},
       }) {
    // The streamed text is evaluated only on failure, so ErrorOf normally runs each chunk once.
    EXPECT_NE(ErrorOf(c.code).find(c.error), std::string::npos) << c.code << " -> " << ErrorOf(c.code);
  }
  // "hero_cell" is a known template, so the failure here comes from the running flag alone.
  qv::GameState::Current().GameRunning = false;
  EXPECT_NE(ErrorOf("GameObjectPool.INSTANCE:PreRequest('hero_cell', 1)").find("PreRequest failed"), std::string::npos);
}

TEST_F(PoolBindingsTest, ContainersFromScriptsCallBackAndListTheirInstances) {
  // `list` is a snapshot: after list[1] is removed from the container both entries remain usable,
  // which is what lets the script assign them back in reverse order.
  ASSERT_TRUE(Run(R"lua(
    refreshed = {}
    local function onRefresh(name, index) refreshed[#refreshed + 1] = name .. ":" .. index end
    local container = GameObject("list"):AddComponent("GameObjectPoolContainer")
    container.onPoolRefresh = onRefresh
    container.onPoolRefresh = {"+=", function(name, index) refreshed[#refreshed + 1] = "again" end}
    container.forceNameItem = true
    container.poolObjectName = "cell"
    container:RefreshPoolContainer("ui/other/prefabs/hero_cell.prefab", 2, "0")
    count = container.count
    local list = container.poolObjectList
    listed = #list .. " " .. list[1].gameObject.name .. " " .. list[2].gameObject.name
    owner = tostring(list[1].poolContainer == container)
    container:RomovePoolObject(list[1])
    afterRemove = #container.poolObjectList
    container.poolObjectList = {list[2], list[1]}
    reordered = container.poolObjectList[1].gameObject.name
    container.onPoolRefresh = {"-", onRefresh}
    container:OnPoolRefresh("ui/x/hero_cell.prefab", 7)
    container:ReleasePoolContainer()
    released = #container.poolObjectList
    template = container.prefabName
    count, afterRemove, released = tostring(count), tostring(afterRemove), tostring(released)
  )lua"));
  // A second chunk can still read `refreshed` because it is a global.
  ASSERT_TRUE(Run("joined = table.concat(refreshed, ',')"));
  // Refreshing two items calls both handlers for index 0 and then for index 1, giving four
  // entries. Once onRefresh is removed, the direct OnPoolRefresh call adds only the fifth,
  // "again".
  EXPECT_EQ(Global("joined"), "hero_cell:0,again,hero_cell:1,again,again");
  EXPECT_EQ(Global("count"), "2");
  // The forced names count from 1, whereas the callback's index counts from 0.
  EXPECT_EQ(Global("listed"), "2 cell_1 cell_2");
  EXPECT_EQ(Global("owner"), "true");
  EXPECT_EQ(Global("afterRemove"), "1");
  // The reversed list put the second instance first, so the assignment replaced the list and kept
  // its order.
  EXPECT_EQ(Global("reordered"), "cell_2");
  EXPECT_EQ(Global("released"), "0");
  EXPECT_EQ(Global("template"), "");
  // The instance that was removed and then put back is released along with the other one.
  EXPECT_EQ(qv::GameObjectPool::INSTANCE()->GetPool("hero_cell")->busyCount(), 0);
}

TEST_F(PoolBindingsTest, ActiverReleasesBelowBeforeHidingInBothForms) {
  // The container sits on a child of the page, so the release has to reach below the object being
  // hidden. The container is refilled before each form is tried, otherwise an empty list would
  // prove nothing.
  ASSERT_TRUE(Run(R"lua(
    local page = GameObject("page")
    local list = GameObject("list", page.transform)
    local container = list:AddComponent("GameObjectPoolContainer")
    container:RefreshPoolContainer("hero_cell", 2, "0")
    GameObjectPoolActiver.SetActive(page, false)
    staticForm = #container.poolObjectList .. tostring(page.activeSelf)
    GameObjectPoolActiver.SetActive(page, true)
    container:RefreshPoolContainer("hero_cell", 3, "0")
    local activer = page:AddComponent("GameObjectPoolActiver")
    activer:ReleasePoolChildren()
    children = #container.poolObjectList .. tostring(page.activeSelf)
    container:RefreshPoolContainer("hero_cell", 1, "0")
    activer:SetActive(false)
    instanceForm = #container.poolObjectList .. tostring(page.activeSelf)
    GameObjectPoolActiver.ReleasePoolChildren(nil)
    GameObjectPoolActiver.SetActive(nil, false)
  )lua"));
  // Each result joins the number of objects left with the page's activeSelf: none left, and the
  // page hidden.
  EXPECT_EQ(Global("staticForm"), "0false");
  // ReleasePoolChildren on its own empties the container but leaves the page active.
  EXPECT_EQ(Global("children"), "0true");
  EXPECT_EQ(Global("instanceForm"), "0false");
}

TEST_F(PoolBindingsTest, PoolGameObjectConstructsWithItsOwnObjectAndRaisesEvents) {
  // An item made by the constructor brings its own GameObject and belongs to no pool. Its events
  // have no listeners here and must pass quietly.
  ASSERT_TRUE(Run(R"lua(
    local item = PoolGameObject()
    objectName = item.gameObject.name
    item.prefabName = "loose"
    item.poolItemId = 5
    item:FireFreeEvent()
    item:FireBusyEvent()
    item:Release()  -- not pooled: nothing
    fields = item.prefabName .. item.poolItemId .. tostring(item.poolContainer)
  )lua"));
  EXPECT_EQ(Global("objectName"), "PoolGameObject");
  // Release left the fields as the script set them, and there is no container to report.
  EXPECT_EQ(Global("fields"), "loose5nil");
}

}  // namespace
}  // namespace poolbindings

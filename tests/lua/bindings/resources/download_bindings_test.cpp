/*
 * Runs on-demand bundle downloads from Lua at three levels: the register of bundles and their
 * assets, the downloader with its tasks, and the single and multi fetch components. The fixture
 * binds these classes into the host that its base has already set up, serves one bundle and gives
 * scripts its address, hash and size. Scripts fill the register or start a task, their callbacks
 * write results into globals, and the tests run frames until such a global appears. Throughout,
 * state 1 marks a running download, 2 a success and 3 a failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/gameobject.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "lua/lua_manager.h"
#include "pool_bindings_fixture.h"
#include "resources/downloads/game_async_res.h"
#include "resources/downloads/game_multi_async_res.h"
#include "resources/downloads/game_single_async_res.h"

namespace poolbindings {
namespace {

class DownloadBindingsTest : public PoolBindingsTest {
 protected:
  // The base constructor has set up the Lua host by now, so the classes go straight onto its live
  // state.
  DownloadBindingsTest() {
    lua_State* L = qv::LuaManager::L();
    qv::Lua_GameResDownloader::reg(L);
    qv::Lua_GameResDownloadTask::reg(L);
    qv::Lua_GameAsyncRes::reg(L);
    qv::Lua_GameAsyncResInfo::reg(L);
    qv::Lua_GameMultiAsyncRes::reg(L);
    qv::Lua_GameSingleAsyncRes::reg(L);
    Serve(bundle_);
    SetGlobal("url", Url("/cdn/", "extra"));
    SetGlobal("hash", bundle_.hash);
    SetGlobal("size", static_cast<int>(bundle_.bytes.size()));
  }
  // The retry count is static and one test sets it to 0; putting back 3 keeps that from reaching
  // the tests that follow.
  ~DownloadBindingsTest() override { qv::GameSingleAsyncRes::TASK_TRY_TIMES = 3; }

  // Registers the bundle as on demand, from the script side.
  void RegisterFromScript() {
    // The register text is put together inside Lua because the size, hash and address are known
    // only at run time. The second call maps the asset path to the bundle that holds it.
    ASSERT_TRUE(Run(R"lua(
      GameAsyncRes.Init('[{"bundleName": "extra", "manifestName": "Extra", "size": ' .. size ..
                        ', "hash": "' .. hash .. '", "urls": ["' .. url .. '"]}]')
      GameAsyncRes.InitBundleConfig({["Assets/Game/extra/a.txt"] = "extra"})
    )lua"));
  }
  // A nil global reads as no value, so this waits until a callback assigns it. The global must
  // still be unset when the wait begins, or the wait ends at once.
  bool WaitFor(const std::string& global) {
    return RunUntil([&] { return Global(global).has_value(); });
  }

  // Built before the constructor body runs, which serves it and reads its hash and size.
  const qvtest::TestBundle bundle_ = MakeBundle("extra", {{"Assets/Game/extra/a.txt", "extra text"}});
};

TEST_F(DownloadBindingsTest, ScriptsFillAndReadTheOnDemandRegister) {
  // Assets are registered with their full path but may be asked for without the leading
  // "Assets/Game/". In the config table, the entry with the numeric key 3 is passed over without
  // an error.
  ASSERT_TRUE(Run(R"lua(
    GameAsyncRes.Init('[{"bundleName": "extra", "manifestName": "Extra", "size": 7, "urls": ["u1", "u2"]},' ..
                      ' {"bundleName": "more"}]')
    GameAsyncRes.InitBundleConfig({["Assets/Game/extra/a.txt"] = "extra", ["Assets/Game/n.txt"] = 12, [3] = "skipped"})
    name = GameAsyncRes.GetAsyncBundleName("extra/a.txt")
    numbered = GameAsyncRes.GetAsyncBundleName("Assets/Game/n.txt")
    none = tostring(GameAsyncRes.GetAsyncBundleName("nothing"))
    local info = GameAsyncRes.Get("extra/a.txt")
    fields = info.bundleName .. "|" .. info.manifestName .. "|" .. info.size .. "|" .. #info.urls .. "|" .. info.urls[2]
    info.size = 9
    edited = tostring(GameAsyncRes.Get("extra/a.txt").size)
    local all = GameAsyncRes.GetAll()
    count = #all .. all[2].bundleName
    loaded = tostring(GameAsyncRes.IsAssetLoaded("extra/a.txt")) .. tostring(GameAsyncRes.IsAssetLoaded("nothing"))
    GameAsyncRes.OnAsyncResDownloadSuccess("extra")
    GameAsyncRes.OnAsyncResDownloadSuccess("more")
    enabled = tostring(GameAsyncRes.IsAsyncEnable())
    gone = tostring(GameAsyncRes.Get("extra/a.txt"))
  )lua"));
  EXPECT_EQ(Global("name"), "extra");
  EXPECT_EQ(Global("numbered"), "12") << "numbers count as their text";
  EXPECT_EQ(Global("none"), "nil");
  EXPECT_EQ(Global("fields"), "extra|Extra|7|2|u2");
  EXPECT_EQ(Global("edited"), "9") << "the record crosses by reference";
  EXPECT_EQ(Global("count"), "2more");
  // The registered asset is not loaded yet, hence false. An asset the register does not know
  // counts as loaded, hence true.
  EXPECT_EQ(Global("loaded"), "falsetrue");
  // Reporting success takes a bundle off the register. After both, nothing is left to fetch, so
  // the feature reads as disabled and the record is gone.
  EXPECT_EQ(Global("enabled"), "false");
  EXPECT_EQ(Global("gone"), "nil");

  // A bundle name may occur only once, and text that is not JSON is an error that names the call.
  EXPECT_NE(ErrorOf("GameAsyncRes.Init('[{\"bundleName\": \"a\"}, {\"bundleName\": \"a\"}]')").find("occurs twice"),
            std::string::npos);
  EXPECT_NE(ErrorOf("GameAsyncRes.Init('not json')").find("GameAsyncRes.Init"), std::string::npos);
  // After the failed calls the register holds no records, not even the first of the duplicate
  // pair.
  EXPECT_EQ(qv::GameAsyncRes::GetAll().size(), 0u);
  // A JSON null and a nil config both count as empty input and are accepted; a number in place of
  // the table is not.
  EXPECT_EQ(ErrorOf("GameAsyncRes.Init('null'); GameAsyncRes.InitBundleConfig(nil)"), "");
  EXPECT_NE(ErrorOf("GameAsyncRes.InitBundleConfig(5)"), "");
}

TEST_F(DownloadBindingsTest, ScriptsRunDownloadTasksAndReadThem) {
  // The callback fills heard, and keeps final only for states from 2 up, which end the task.
  // Reading heard[1] in the same chunk shows that the first report comes from within Start, before
  // a frame has run.
  ASSERT_TRUE(Run(R"lua(
    local d = GameResDownloader.GetOrCreateDownloader("Script")
    same = tostring(d == GameResDownloader.GetOrCreateDownloader("Script"))
    heard = {}
    id = d:Start("extra", {url}, hash, size, function(state, progress, downloaded, count)
      heard[#heard + 1] = state .. ":" .. count
      if state >= 2 then final = state .. ":" .. progress .. ":" .. downloaded end
    end, 10, false)
    local task = d:GetTask(id)
    taskFields = task.taskId .. "|" .. task.bundleName .. "|" .. task.urls[1] .. "|" .. task.state .. "|" .. task.timeOut
    first = heard[1]
    idText = tostring(id)
  )lua"));
  EXPECT_EQ(Global("same"), "true");
  EXPECT_EQ(Global("idText"), "1");
  // Task id 1, the bundle, its address, state 1 for running and the timeout of 10 seconds passed
  // to Start.
  EXPECT_EQ(Global("taskFields"), "1|extra|" + Url("/cdn/", "extra") + "|1|10");
  EXPECT_EQ(Global("first"), "1:1");
  ASSERT_TRUE(WaitFor("final"));
  EXPECT_EQ(Global("final"), "2:1.0:" + std::to_string(bundle_.bytes.size()));

  // A finished task can no longer be looked up by its id. The three new tasks are started, edited
  // and cancelled inside one chunk, so no frame passes between those steps.
  ASSERT_TRUE(Run(R"lua(
    local d = GameResDownloader.GetOrCreateDownloader("Script")
    gone = tostring(d:GetTask(id))
    local a = d:Start("a", {}, "", 0, nil, 0, false)
    local b = d:Start("b", {"http://127.0.0.1:1/b"}, "", 0, nil, 0, false)
    local c = d:Start("c", {"http://127.0.0.1:1/c"}, "", 0, nil, 0, false)
    d:GetTask(c).timeOut = 42
    edited = tostring(d:GetTask(c).timeOut)
    d:UnBindTask(b)
    cancelled = tostring(d:CancelTask(c)) .. tostring(d:CancelTask("b")) .. tostring(d:CancelTask(99))
    d:CancelAll()
    GameResDownloader.Destroy("Script")
  )lua"));
  EXPECT_EQ(Global("gone"), "nil");
  // Cancelling works by id (c) and by bundle name (b, even after UnBindTask); the unknown id 99
  // gives false.
  EXPECT_EQ(Global("cancelled"), "truetruefalse");
  EXPECT_EQ(Global("edited"), "42") << "the task crosses by reference";
  // A boolean is neither an id nor a name, so no overload matches.
  EXPECT_EQ(ErrorOf("GameResDownloader.GetOrCreateDownloader('x'):CancelTask(true)"),
            "No matched override function to call");
  EXPECT_NE(ErrorOf("GameResDownloader()"), "") << "a component of the script base has no constructor";
  // The downloader lives on a game object named after it, and the frame lets the destruction take
  // effect before the lookup.
  Frames(1);
  EXPECT_EQ(engine().FindByName("GameResDownloader_Script"), nullptr);
}

TEST_F(DownloadBindingsTest, ASingleFetchReportsToScriptCallbacks) {
  RegisterFromScript();
  // The component is made on the host side and handed to the script as a global, the way a script
  // would meet one that already exists.
  SetGlobal("handle", engine().CreateGameObject("Fetch")->AddComponent<qv::GameSingleAsyncRes>());
  ASSERT_TRUE(Run(R"lua(
    downloader = GameSingleAsyncRes.SINGLE_ASYNC_DOWNLOADER .. tostring(GameSingleAsyncRes.TASK_IMMEDIATELY_START)
    events = 0
    handle:SetDownloadEvent(function(state) events = events + 1 end, false)
    started = tostring(handle:Start("extra/a.txt", function(state, progress, bytes)
      if state >= 2 then final = state .. ":" .. progress .. ":" .. bytes end
    end, 0))
    missing = tostring(handle:Start("nothing", function(state) missingState = tostring(state) end, 0))
    stopEvents = events
  )lua"));
  EXPECT_EQ(Global("downloader"), "SingleAsynctrue");
  EXPECT_EQ(Global("started"), "true");
  // An asset missing from the register makes Start return false, and its callback hears state 3
  // during the call.
  EXPECT_EQ(Global("missing"), "false");
  EXPECT_EQ(Global("missingState"), "3");
  EXPECT_EQ(Global("final"), std::nullopt) << "the second start stopped the first fetch";

  // The handle can be started again after the stopped and the refused fetch; this one runs to its
  // end.
  ASSERT_TRUE(Run(R"lua(
    handle:Start("extra/a.txt", function(state, progress, bytes)
      if state >= 2 then final = state .. ":" .. progress .. ":" .. bytes end
    end, 0)
  )lua"));
  ASSERT_TRUE(WaitFor("final"));
  EXPECT_EQ(Global("final"), "2:1.0:" + std::to_string(bundle_.bytes.size()));
  // A successful fetch leaves the bundle loaded under its manifest name, not merely downloaded.
  EXPECT_TRUE(loader_->IsAssetBundleLoaded("extra", "Extra"));

  // A script setting of the handles' retries.
  ASSERT_TRUE(Run(R"lua(
    GameSingleAsyncRes.TASK_TRY_TIMES = 0
    tries = tostring(GameSingleAsyncRes.TASK_TRY_TIMES)
    GameAsyncRes.Init('[{"bundleName": "lost", "hash": "' .. hash .. '", "urls": ["' .. url .. '/lost"]}]')
    GameAsyncRes.InitBundleConfig({["Assets/Game/lost.txt"] = "lost"})
    handle:Start("lost.txt", function(state) if state >= 2 then lost = tostring(state) end end, 0)
  )lua"));
  EXPECT_EQ(Global("tries"), "0");
  ASSERT_TRUE(WaitFor("lost"));
  EXPECT_EQ(Global("lost"), "3");
  // With 0 retries the first attempt is the only one, so the server sees a single request for the
  // missing path.
  EXPECT_EQ(Hits("extra/lost"), 1) << "no retries";
}

TEST_F(DownloadBindingsTest, AMultiFetchReportsTotalsAndPausesFromScripts) {
  RegisterFromScript();
  // The multi fetch names no asset: it takes its bundles from the register, which
  // RegisterFromScript has just filled with one.
  SetGlobal("handle", engine().CreateGameObject("Fetch")->AddComponent<qv::GameMultiAsyncRes>());
  ASSERT_TRUE(Run(R"lua(
    name = GameMultiAsyncRes.MULTI_ASYNC_DOWNLOADER .. GameMultiAsyncRes.TASK_TRY_TIMES
    started = tostring(handle:Start(function(bundle, state, index, total, current, downloaded, totalSize)
      if state == 1 and not first then first = bundle .. ":" .. index .. ":" .. total .. ":" .. totalSize end
      if state >= 2 then final = "[" .. bundle .. "]:" .. state .. ":" .. index .. ":" .. downloaded end
    end, false))
    handle.isPaused = true
    paused = tostring(handle.isPaused)
    handle:Resume()
    resumed = tostring(handle.isPaused)
  )lua"));
  EXPECT_EQ(Global("name"), "MultiAsync3");
  EXPECT_EQ(Global("started"), "true");
  // The first running report: zero-based index 0 of 1 bundle, with the bundle's size as the total,
  // since it is the only one.
  EXPECT_EQ(Global("first"), "extra:0:1:" + std::to_string(bundle_.bytes.size()));
  EXPECT_EQ(Global("paused"), "true");
  EXPECT_EQ(Global("resumed"), "false");
  ASSERT_TRUE(WaitFor("final"));
  // The closing report speaks for the whole fetch: its bundle name is empty, state is 2, and the
  // index 1 equals the number of bundles done.
  EXPECT_EQ(Global("final"), "[]:2:1:" + std::to_string(bundle_.bytes.size()));

  EXPECT_NE(ErrorOf("GameMultiAsyncRes.MULTI_ASYNC_DOWNLOADER = 'x'"), "") << "a constant";
  // Pausing, clearing the event and clearing the handle raise nothing after the fetch has ended.
  EXPECT_EQ(ErrorOf("handle:Pause(); handle:SetDownloadEvent(nil, true); handle:Clear()"), "");
  // The fetch took its only bundle off the register, so nothing is left on demand.
  EXPECT_FALSE(qv::GameAsyncRes::IsAsyncEnable());
}

}  // namespace
}  // namespace poolbindings

/*
 * Tests the life of a Lua environment: creation spread over frames, scripts run through the
 * loader, require, refusal of binary chunks, error reports, thread checks and shutdown. Most tests
 * call Start, put script text into the fixture's files map by name and then act through env.
 * loaderCalls shows what the loader was asked for, and reportedErrors what reached the error
 * handler. The first two tests call Init themselves, because they look at the frames before
 * creation completes.
 */
#include <gmock/gmock.h>

#include <stdexcept>
#include <thread>

#include "engine/core/facades.h"
#include "engine/luart/lua_environment.h"
#include "support/lua_fixture.h"

namespace {

using engine::LuaRunResult;
using luatest::LuaTest;
using testing::HasSubstr;

int g_registrations = 0;
// Leaves the running count in a Lua global, so a script can see that registrars ran; each run
// overwrites the value of the one before.
void CountRegistration(lua_State* L) {
  ++g_registrations;
  lua_pushinteger(L, g_registrations);
  lua_setglobal(L, "registrations");
}
void FailingRegistration(lua_State*) { throw std::runtime_error("registration broke"); }

TEST_F(LuaTest, CreationCompletesInALaterFrameWithProgress) {
  g_registrations = 0;
  engine::LuaEnvironmentOptions options;
  options.registrars = {&CountRegistration, &CountRegistration, &CountRegistration};
  // Three registrars at two a frame need two frames. Progress after the first is 2 of 3, reported
  // as 66, and after the second 100.
  options.registrarsPerFrame = 2;
  std::vector<int> progress;
  int completions = 0;
  env = std::make_unique<engine::LuaEnvironment>();
  env->Init([&](int p) { progress.push_back(p); }, [&] { ++completions; }, options);
  // Right after Init the state already exists, but no registrar has run; that work waits for the
  // frames below.
  EXPECT_NE(L(), nullptr);
  EXPECT_FALSE(env->inited());
  EXPECT_EQ(g_registrations, 0);

  Frames(1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(g_registrations, 2);
  Frames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(env->inited());
  EXPECT_EQ(progress, (std::vector<int>{66, 100}));
  // Further frames must neither complete a second time nor run a registrar again.
  Frames(3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(g_registrations, 3);
  EXPECT_EQ(Eval("registrations"), "3");
}

// Made from an Update: the engine's pumps run later in that same frame, yet completion waits.
class Starter : public engine::Behaviour {
 public:
  void Update() override {
    // Update runs each frame, so this check keeps it to a single environment.
    if (env != nullptr) return;
    env = std::make_unique<engine::LuaEnvironment>();
    // The callback captures this and runs in a later frame, so the component must still exist
    // then.
    env->Init(nullptr, [this] { completedAt = engine::Time::frameCount(); });
    startedAt = engine::Time::frameCount();
  }
  std::unique_ptr<engine::LuaEnvironment> env;
  int startedAt = 0, completedAt = 0;
};

TEST_F(LuaTest, CreationStartedDuringAFrameCompletesInTheNext) {
  auto* starter = engine::GameObject::Create("starter")->AddComponent<Starter>();
  Frames(3);
  ASSERT_NE(starter->startedAt, 0);
  EXPECT_EQ(starter->completedAt, starter->startedAt + 1);
  starter->env.reset();
}

TEST_F(LuaTest, AFailingRegistrationIsReportedAndCreationCompletes) {
  engine::LuaEnvironmentOptions options;
  // The failing registrar comes first, so finding the global afterwards shows that the next one
  // still ran. The test asks only for "not nil", as g_registrations carries its count over from
  // other tests.
  options.registrars = {&FailingRegistration, &CountRegistration};
  Start(options);
  EXPECT_TRUE(log_.Contains("registration broke"));
  EXPECT_NE(Eval("registrations"), "nil");
}

int OpenHostModule(lua_State* L) {
  // After the push the table sits at -2, and setfield pops the number, so the table is the single
  // result, which require hands to the script.
  lua_newtable(L);
  lua_pushinteger(L, 42);
  lua_setfield(L, -2, "answer");
  return 1;
}

TEST_F(LuaTest, ExtraNativeModulesArePreloadedOnlyWhenAsked) {
  engine::LuaEnvironmentOptions options;
  options.extraModules = {{"hostmod", &OpenHostModule}};
  options.openExtraModules = true;
  Start(options);
  EXPECT_EQ(Eval("require('hostmod').answer"), "42");

  env.reset();
  // The list still names hostmod; with the option off, a fresh state must not find it.
  options.openExtraModules = false;
  Start(options);
  EXPECT_FALSE(Run("require('hostmod')"));
}

TEST_F(LuaTest, DoFileRunsTheFileThenItsMain) {
  Start();
  // The chunk body sets order and main appends to it, so the final text shows that both ran, and
  // in which sequence.
  files["boot"] = "order = 'top'\nfunction main() order = order .. ',main' end";
  EXPECT_EQ(env->DoFile("boot"), LuaRunResult::Ok);
  EXPECT_EQ(Eval("order"), "top,main");
  // A single request: main is called from the file already loaded, not through a second load.
  EXPECT_EQ(loaderCalls, (std::vector<std::string>{"boot"}));
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaTest, DoFileReportsEachKindOfFailure) {
  Start();
  files["broken"] = "x = = 1";
  files["raises"] = "local function deep() error('top level failed') end\ndeep()";
  files["mainfails"] = "function main() error('main failed') end";

  // A missing file is told by the result alone; the error handler hears nothing.
  EXPECT_EQ(env->DoFile("missing"), LuaRunResult::NotFound);
  EXPECT_TRUE(reportedErrors.empty());

  EXPECT_EQ(env->DoFile("broken"), LuaRunResult::CompileError);
  ASSERT_EQ(reportedErrors.size(), 1u);
  EXPECT_THAT(reportedErrors[0], HasSubstr("scripts/broken:1:"));

  EXPECT_EQ(env->DoFile("raises"), LuaRunResult::ScriptError);
  // The list grows through the whole test, so each step checks the new size and then the newest
  // entry.
  ASSERT_EQ(reportedErrors.size(), 2u);
  EXPECT_THAT(reportedErrors[1], HasSubstr("scripts/raises:1: top level failed"));
  EXPECT_THAT(reportedErrors[1], HasSubstr("stack traceback:"));
  EXPECT_THAT(reportedErrors[1], HasSubstr("deep'"));
  EXPECT_TRUE(log_.Contains("top level failed"));

  // A failing main is reported; the file itself ran.
  EXPECT_EQ(env->DoFile("mainfails"), LuaRunResult::Ok);
  ASSERT_EQ(reportedErrors.size(), 3u);
  EXPECT_THAT(reportedErrors[2], HasSubstr("main failed"));
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaTest, RequireGoesThroughTheLoaderOnce) {
  Start();
  // The module sends back its two arguments, the required name and the chunk name, so the test can
  // see what require passed in.
  files["ui.widgets"] = "local name, chunk = ...\nreturn { name = name, chunk = chunk }";
  EXPECT_TRUE(Run("w = require('ui.widgets'); w2 = require('ui.widgets')"));
  // Tables compare by identity, so equality means the second require returned the stored module
  // instead of running the file again.
  EXPECT_EQ(Eval("w == w2"), "true");
  EXPECT_EQ(Eval("w.name"), "ui.widgets");
  EXPECT_EQ(Eval("w.chunk"), "scripts/ui.widgets");
  EXPECT_EQ(loaderCalls, (std::vector<std::string>{"ui.widgets"}));
}

TEST_F(LuaTest, RequireOfMissingOrBrokenModulesFailsInTheScript) {
  Start();
  files["bad"] = "return {";
  // The pcalls keep Run successful and leave each error text in a global: e1 for a name the loader
  // does not know, e2 for a script that does not compile.
  EXPECT_TRUE(Run("ok1, e1 = pcall(require, 'nothere'); ok2, e2 = pcall(require, 'bad')"));
  EXPECT_EQ(Eval("ok1"), "false");
  EXPECT_THAT(Eval("e1"), HasSubstr("no script 'nothere' from the loader"));
  EXPECT_EQ(Eval("ok2"), "false");
  EXPECT_THAT(Eval("e2"), HasSubstr("error loading module 'bad' from 'scripts/bad'"));
}

TEST_F(LuaTest, RequireDoesNotReadModulesFromDisk) {
  Start();
  // The file exists and package.path leads to it, so a search on disk would succeed; failure shows
  // that none is made.
  qvtest::WriteFile(temp_ / "disk.lua", "return 1");
  EXPECT_TRUE(Run("package.path = '" + temp_.str() + "/?.lua'; ok = pcall(require, 'disk')"));
  EXPECT_EQ(Eval("ok"), "false");
}

TEST_F(LuaTest, EveryLoadingPathRefusesBinaryChunks) {
  Start();
  const std::string onDisk = (temp_ / "compiled.luac").string();
  // The compiled function is needed in three places: as the Lua global bytes, as a file on disk
  // and, below, as a script from the loader.
  ASSERT_TRUE(
      Run("bytes = string.dump(function() return 7 end) "
          "local f = assert(io.open('" +
          onDisk + "', 'wb')) f:write(bytes) f:close()"));
  lua_getglobal(L(), "bytes");
  size_t size = 0;
  // A compiled chunk may contain zero bytes, so it is copied by its length and not as a C string.
  const char* bytes = lua_tolstring(L(), -1, &size);
  files["compiled"] = std::string(bytes, size);
  lua_pop(L(), 1);
  EXPECT_EQ(env->DoFile("compiled"), LuaRunResult::CompileError);

  const std::string path = "'" + onDisk + "'";
  const char* binary = "attempt to load a binary chunk";
  struct Case {
    std::string code;  // gives the error text, or "loaded" when it ran the chunk
    const char* expected;
  };
  // load and loadfile answer nil and a message, pcall answers false and a message; select(2, ...)
  // keeps the message in both cases. Asking for mode 'b' or 'bt' must not let the chunk in. The
  // row with a function as the source hands out the bytes once, then nil to end the input.
  const Case cases[] = {
      {"return select(2, load(bytes))", binary},
      {"return select(2, load(bytes, 'c', 'b'))", binary},
      {"return select(2, load(bytes, 'c', 'bt', {}))", binary},
      {"local sent = false return select(2, load(function() if sent then return nil end sent = true "
       "return bytes end, 'c', 'b'))",
       binary},
      {"return select(2, loadfile(" + path + "))", binary},
      {"return select(2, loadfile(" + path + ", 'b', {}))", binary},
      {"return select(2, pcall(dofile, " + path + "))", binary},
      {"return select(2, pcall(require, 'compiled'))", binary},
      {"return tostring(package.loadlib)", "nil"},
      // Source text still loads, with its environment argument where one is given.
      {"return load('return 1 + 1')() == 2 and 'loaded'", "loaded"},
      {"return load('return x', 'c', 't', {x = 5})() == 5 and 'loaded'", "loaded"},
      {"x = 3 return load('return x', 'c')() == 3 and 'loaded'", "loaded"},
  };
  for (const Case& c : cases) {
    // Wrapping the row in a function lets its return value be turned into text. The source rows
    // end in "and 'loaded'", so that word appears only if the chunk ran and gave the right value.
    ASSERT_TRUE(Run("result = tostring((function() " + c.code + " end)())")) << c.code;
    EXPECT_THAT(Eval("result"), HasSubstr(c.expected)) << c.code;
  }
}

TEST_F(LuaTest, ErrorHandlerGetsTracebacksOfCalls) {
  Start();
  // The error object is a table without any text, so the report must describe it and still carry
  // the traceback of both functions.
  EXPECT_TRUE(Run("function inner() error({}) end function outer() inner() end"));
  lua_getglobal(L(), "outer");
  // Call takes the function from the top of the stack; it must leave the stack empty even though
  // the call fails.
  EXPECT_FALSE(env->Call(0, 0));
  EXPECT_EQ(lua_gettop(L()), 0);
  ASSERT_EQ(reportedErrors.size(), 1u);
  EXPECT_THAT(reportedErrors[0], HasSubstr("(error object is a table value)"));
  EXPECT_THAT(reportedErrors[0], HasSubstr("in function 'inner'"));
  EXPECT_THAT(reportedErrors[0], HasSubstr("in function 'outer'"));
}

TEST_F(LuaTest, CallsFromAnotherThreadAreRefused) {
  Start();
  EXPECT_TRUE(Run("ran = false function f() ran = true end"));
  // Joined before the checks, so the log and loaderCalls are read after the thread has ended. The
  // refusal comes before the loader is asked, which is why loaderCalls stays empty.
  std::thread([&] { EXPECT_EQ(env->DoFile("x"), LuaRunResult::NotFound); }).join();
  EXPECT_TRUE(log_.Contains("Can't call lua function in bg thread"));
  EXPECT_TRUE(loaderCalls.empty());
}

TEST_F(LuaTest, AnEnvironmentMayOutliveItsEngine) {
  Start();
  EXPECT_TRUE(Run("t = { f = function() end }"));
  // Both Get results are dereferenced unchecked, so the script above must have made t and its
  // function f.
  engine::LuaFunction f = *env->Globals().Get<engine::LuaTable>("t")->Get<engine::LuaFunction>("f");
  // The order is the point of the test: the engine goes first, the environment second, and f is
  // left referring to a closed state, where Call must just answer false.
  engine_.reset();
  env.reset();
  EXPECT_FALSE(f.Call());
}

#ifndef NDEBUG
TEST_F(LuaTest, TheTickFindsValuesLeftOnTheStack) {
  Start();
  // Nothing pops this value, so the tick of the next frame finds it, logs it and clears the stack.
  lua_pushinteger(L(), 1);
  Frames(1);
  EXPECT_TRUE(log_.Contains("Lua stack unbalanced: 1 values left between frames"));
  EXPECT_EQ(lua_gettop(L()), 0);
}
#endif

}  // namespace

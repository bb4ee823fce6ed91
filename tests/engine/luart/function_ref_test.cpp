/*
 * Tests what C++ code can do with Lua functions and tables it keeps: call and compare them, read
 * and write fields, and drop them on another thread or after the state has closed. Scripts hand
 * values over through the bound Holder class, whose static members hold the references for the
 * test to use. Dropping a reference does not free its registry slot at once but on a later tick,
 * so the tests on release step frames and look into the registry.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "engine/luart/lua_class.h"
#include "engine/luart/lua_ref.h"
#include "support/lua_fixture.h"

namespace {

using engine::LuaFunction;
using engine::LuaTable;
using luatest::LuaTest;
using testing::HasSubstr;

// What host code keeps of scripts: callbacks and tables handed in through bound calls.
struct Holder {
  static inline std::vector<LuaFunction> callbacks;
  static inline LuaTable table;
  static void Keep(LuaFunction f) { callbacks.push_back(std::move(f)); }
  static void KeepTable(LuaTable t) { table = std::move(t); }
  // The check for an empty list comes first, since front() on an empty vector is undefined.
  static bool SameAsFirst(LuaFunction f) { return !callbacks.empty() && callbacks.front() == f; }
  static int RefOf(LuaFunction f) { return f.id(); }
  // Needs at least one kept callback. A call that fails or whose first result is no int gives -1.
  static int CallFirst() { return callbacks.front().Call<int>().value_or(-1); }
};

void RegisterHolder(lua_State* L) {
  engine::LuaClass<Holder>(L, "Holder")
      .Static<&Holder::Keep>("Keep")
      .Static<&Holder::KeepTable>("KeepTable")
      .Static<&Holder::SameAsFirst>("SameAsFirst")
      .Static<&Holder::RefOf>("RefOf")
      .Static<&Holder::CallFirst>("CallFirst");
}

class FunctionRefTest : public LuaTest {
 protected:
  FunctionRefTest() {
    Holder::callbacks.clear();
    Holder::table = {};
    engine::LuaEnvironmentOptions options;
    options.registrars = {&RegisterHolder};
    Start(options);
  }
  // The Holder members are static and outlive the fixture, so they are emptied here, before the
  // base fixture is torn down, and again in the constructor for a clean start.
  ~FunctionRefTest() override {
    Holder::callbacks.clear();
    Holder::table = {};
  }
  // Whether the registry still holds a function under `ref`.
  bool RegistryHoldsFunction(int ref) {
    // lua_rawgeti pushes a value whatever it finds, nil included, so the single pop below balances
    // it in both cases.
    const bool held = lua_rawgeti(L(), LUA_REGISTRYINDEX, ref) == LUA_TFUNCTION;
    lua_pop(L(), 1);
    return held;
  }
};

TEST_F(FunctionRefTest, CallsPassArgumentsAndReadTheFirstResult) {
  EXPECT_TRUE(Run("Holder.Keep(function(a, b, s) return a * b, 'ignored' end)"));
  ASSERT_EQ(Holder::callbacks.size(), 1u);
  // 6 * 7 = 42; the second result, 'ignored', is dropped.
  EXPECT_EQ(Holder::callbacks[0].Call<int>(6, 7, std::string("x")), 42);
  EXPECT_EQ(Holder::callbacks[0].Call<std::string>(1, 2), std::nullopt);  // a number is no string here
  EXPECT_TRUE(Holder::callbacks[0].Call(1, 1));
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(FunctionRefTest, TheSameFunctionGivesTheSameReference) {
  EXPECT_TRUE(Run("f = function() end; Holder.Keep(f)"));
  EXPECT_EQ(Eval("Holder.SameAsFirst(f)"), "true");
  EXPECT_EQ(Eval("Holder.SameAsFirst(function() end)"), "false");
  EXPECT_EQ(Eval("Holder.RefOf(f) == Holder.RefOf(f)"), "true");
}

TEST_F(FunctionRefTest, ScriptErrorsInCallbacksAreReportedAndTheStackRestored) {
  EXPECT_TRUE(Run("Holder.Keep(function(x) error('callback broke ' .. x) end)"));
  EXPECT_FALSE(Holder::callbacks[0].Call(5));
  // Each failing call reports once, so this one and the one above make the two reports expected
  // below. The caller itself sees only false or nullopt.
  EXPECT_EQ(Holder::callbacks[0].Call<int>(5), std::nullopt);
  ASSERT_EQ(reportedErrors.size(), 2u);
  EXPECT_THAT(reportedErrors[0], HasSubstr("callback broke 5"));
  EXPECT_THAT(reportedErrors[0], HasSubstr("stack traceback:"));
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(FunctionRefTest, ReleasesWaitForTheNextTick) {
  EXPECT_TRUE(Run("f = function() end; Holder.Keep(f)"));
  // Noted before the clear, because the slot has to be looked up after the C++ reference is gone.
  const int ref = Holder::callbacks[0].id();
  Holder::callbacks.clear();
  EXPECT_TRUE(RegistryHoldsFunction(ref));
  Frames(1);
  EXPECT_FALSE(RegistryHoldsFunction(ref));
  // Converting the function again makes a new reference that works.
  EXPECT_TRUE(Run("Holder.Keep(f)"));
  EXPECT_TRUE(Holder::callbacks[0].Call());
}

TEST_F(FunctionRefTest, ConvertingAgainBeforeTheTickKeepsTheNewReference) {
  EXPECT_TRUE(Run("f = function() return 3 end; Holder.Keep(f)"));
  // The old slot is still waiting to be freed when f is converted again. The new reference must
  // not rest on that slot, or the tick would free it while in use.
  Holder::callbacks.clear();
  EXPECT_TRUE(Run("Holder.Keep(f)"));
  Frames(1);  // frees the old reference only
  EXPECT_EQ(Holder::callbacks[0].Call<int>(), 3);
  EXPECT_EQ(Eval("Holder.SameAsFirst(f)"), "true");
}

TEST_F(FunctionRefTest, ReleasesFromOtherThreadsAreQueued) {
  EXPECT_TRUE(Run("Holder.Keep(function() end)"));
  const int ref = Holder::callbacks[0].id();
  // Moved out of the vector so that this pointer is the only owner; the reset on the other thread
  // then drops the last reference.
  auto moved = std::make_unique<LuaFunction>(std::move(Holder::callbacks[0]));
  Holder::callbacks.clear();
  std::thread([held = std::move(moved)]() mutable { held.reset(); }).join();
  EXPECT_TRUE(RegistryHoldsFunction(ref));
  Frames(1);
  EXPECT_FALSE(RegistryHoldsFunction(ref));
}

TEST_F(FunctionRefTest, CallsFromAnotherThreadDoNotRun) {
  EXPECT_TRUE(Run("ran = false; Holder.Keep(function() ran = true return 1 end)"));
  bool called = true;
  // Both variables start with values a refused call must replace, so the checks below fail if the
  // thread leaves either one untouched.
  std::optional<int> result = 0;
  std::thread([&] {
    called = Holder::callbacks[0].Call();
    result = Holder::callbacks[0].Call<int>();
  }).join();
  EXPECT_FALSE(called);
  EXPECT_EQ(result, std::nullopt);
  EXPECT_EQ(log_.Count("Can't call lua function in bg thread"), 2);
  EXPECT_EQ(Eval("ran"), "false");
}

TEST_F(FunctionRefTest, ReferencesOutlivingTheStateAreSafe) {
  EXPECT_TRUE(Run("Holder.Keep(function() return 1 end); Holder.KeepTable({ a = 1 })"));
  // Closes the state while Holder still keeps a function and a table from it.
  env.reset();
  EXPECT_FALSE(Holder::callbacks[0].Call());
  EXPECT_EQ(Holder::callbacks[0].Call<int>(), std::nullopt);
  EXPECT_EQ(Holder::table.Get<int>("a"), std::nullopt);
  EXPECT_TRUE(log_.Contains("Lua reference used after its state was closed"));
  Holder::callbacks.clear();  // releases into a closed state do nothing
  Holder::table = {};
}

TEST_F(FunctionRefTest, CallbacksRunOnTheMainThreadAlsoFromCoroutines) {
  // The callback is kept and first called from inside a running coroutine. select('#', 1, 2)
  // counts 2 arguments, so it returns 2 + 3 = 5, which the first yield passes out.
  EXPECT_TRUE(Run(R"(
    co = coroutine.create(function()
      Holder.Keep(function() return select('#', 1, 2) + 3 end)
      local got = Holder.CallFirst()
      coroutine.yield(got)
      return 'done'
    end)
    ok1, first = coroutine.resume(co)
    ok2, second = coroutine.resume(co))"));
  EXPECT_EQ(Eval("first"), "5");
  EXPECT_EQ(Eval("second"), "done");
  // The coroutine has finished by now, yet the callback it handed over still runs.
  EXPECT_EQ(Holder::callbacks[0].Call<int>(), 5);
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(FunctionRefTest, TablesReadAndWriteFields) {
  EXPECT_TRUE(Run("t = { name = 'x', n = 2 }; Holder.KeepTable(t)"));
  EXPECT_EQ(Holder::table.Get<std::string>("name"), "x");
  EXPECT_EQ(Holder::table.Get<int>("n"), 2);
  // A field of the wrong kind and an absent field give the same answer, nullopt.
  EXPECT_EQ(Holder::table.Get<int>("name"), std::nullopt);
  EXPECT_EQ(Holder::table.Get<int>("absent"), std::nullopt);
  Holder::table.Set("n", 5);
  // An empty optional is written as nil, which removes the field from the table.
  Holder::table.Set("name", std::optional<std::string>());
  EXPECT_EQ(Eval("t.n"), "5");
  EXPECT_EQ(Eval("t.name"), "nil");
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(FunctionRefTest, RawEqualityComparesTheHeldValuesWithoutMetamethods) {
  EXPECT_TRUE(
      Run("t = {} u = setmetatable({}, {__eq = function() return true end}) v = setmetatable({}, getmetatable(u))"));
  auto global = [this](const char* name) {
    lua_getglobal(L(), name);
    // The reference is taken while the value is still on the stack; only then may the pop follow.
    engine::LuaRef ref = engine::LuaRef::At(L(), -1);
    lua_pop(L(), 1);
    return ref;
  };
  const engine::LuaRef t1 = global("t");
  const engine::LuaRef t2 = global("t");
  EXPECT_FALSE(t1 == t2) << "two references to one table";
  EXPECT_TRUE(t1.RawEquals(t2));
  // u and v are different tables sharing a metatable whose __eq answers true, so a plain u == v in
  // a script would be true.
  EXPECT_FALSE(global("u").RawEquals(global("v"))) << "__eq does not run";
  EXPECT_TRUE(Run("n = 3"));
  EXPECT_TRUE(global("n").RawEquals(global("n")));
  EXPECT_FALSE(t1.RawEquals(engine::LuaRef()));
  EXPECT_TRUE(engine::LuaRef().RawEquals(global("absent"))) << "nil is an empty reference";
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(FunctionRefTest, TablePairsKeepTheEntriesOfTheAskedKinds) {
  // Pairs keeps an entry only when both key and value fit the asked types. Of these four, text to
  // text keeps just a; text to any value keeps a, b and c; number to text keeps just 3.
  EXPECT_TRUE(Run("Holder.KeepTable({ a = 'x', b = 2, [3] = 'three', c = true })"));
  auto texts = Holder::table.Pairs<std::string, std::string>();
  // Lua walks a table in no fixed order, so the result is sorted before it is compared.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::pair<std::string, std::string>>{{"a", "x"}}));
  auto any = Holder::table.Pairs<std::string, engine::LuaRef>();
  EXPECT_EQ(any.size(), 3u);
  auto numbered = Holder::table.Pairs<int, std::string>();
  ASSERT_EQ(numbered.size(), 1u);
  EXPECT_EQ(numbered[0].first, 3);
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(FunctionRefTest, CallArgumentsOfEveryKind) {
  // The parentheses in (...) cut the list to its first argument. tostring turns that nil into
  // text, as table.concat would refuse it, and select(2, ...) adds the rest.
  EXPECT_TRUE(Run("Holder.Keep(function(...) return table.concat({tostring((...)), select(2, ...)}, ',') end)"));
  EXPECT_EQ(Holder::callbacks[0].Call<std::string>(nullptr, "lit", std::string("s"), 1.5, "z"), "nil,lit,s,1.5,z");
}

TEST_F(FunctionRefTest, GlobalsAreATable) {
  EXPECT_TRUE(Run("function main() return 9 end"));
  std::optional<LuaFunction> main = env->Globals().Get<LuaFunction>("main");
  ASSERT_TRUE(main && main->valid());
  EXPECT_EQ(main->Call<int>(), 9);
}

TEST_F(FunctionRefTest, WrongKindsOfCallbackValuesAreScriptErrors) {
  EXPECT_TRUE(Run("ok, err = pcall(Holder.Keep, 5)"));
  EXPECT_EQ(Eval("ok"), "false");
  EXPECT_THAT(Eval("err"), HasSubstr("(function expected, got number)"));
  EXPECT_TRUE(Run("Holder.Keep(nil)"));
  // Only the nil call added an entry; the number was refused before the body of Keep ran.
  ASSERT_EQ(Holder::callbacks.size(), 1u);
  EXPECT_FALSE(Holder::callbacks[0].valid());
  EXPECT_FALSE(Holder::callbacks[0].Call());  // an empty reference runs nothing
}

}  // namespace

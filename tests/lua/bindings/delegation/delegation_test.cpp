/*
 * Checks how Lua values convert to typed C++ callbacks and how those callbacks behave when they
 * are called, combined, released or left behind by their Lua state. Scripts pass functions to the
 * static methods of Holder, which keep them in static slots, and the tests then call the slots
 * from C++. The script functions f and g append to the global list `calls`, which shows who ran
 * and with what argument. The slots outlive a single test, so the fixture empties them at the end
 * of each.
 */
#include <gmock/gmock.h>

#include <string>
#include <thread>

#include "engine/core/gameobject.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "support/lua_fixture.h"

namespace {

using testing::HasSubstr;

// An incomplete type is enough here, since it serves only as a template argument that sets OnLevel
// apart from OnCount.
struct LevelTag;
using OnLevel = qv::Callback<void(int), LevelTag>;  // same shape as OnCount, another type
using OnCount = qv::Callback<void(int)>;
using Predicate = qv::Callback<bool(std::string)>;
using Namer = qv::Callback<std::string(int)>;
using Scale = qv::Callback<float(float)>;
using ObjectSink = qv::Callback<void(engine::GameObject*)>;

// A host class holding callbacks the way bound classes do.
struct Holder {
  static inline OnCount onCount;
  static inline OnLevel onLevel;
  static inline Predicate predicate;
  static inline Namer namer;
  static inline Scale scale;
  static inline ObjectSink sink;
  static inline qv::Action onFocus;

  // The setters assign and do not combine, so the operation in a pair such as {'-=', f} has no
  // effect here and the slot simply ends up holding f.
  static void TakeCount(OnCount c) { onCount = std::move(c); }
  static void TakeLevel(OnLevel c) { onLevel = std::move(c); }
  static void TakePredicate(Predicate c) { predicate = std::move(c); }
  static void TakeNamer(Namer c) { namer = std::move(c); }
  static void TakeScale(Scale c) { scale = std::move(c); }
  static void TakeSink(ObjectSink c) { sink = std::move(c); }
  // Calls the predicate from inside a bound call: a bad result becomes this call's script error.
  static bool Test(Predicate c, std::string text) { return c(std::move(text)); }
  static OnLevel GetLevel() { return onLevel; }
  // Has to name every slot: one left out would carry its callback into the next test.
  static void Clear() { onCount = {}, onLevel = {}, predicate = {}, namer = {}, scale = {}, sink = {}, onFocus = {}; }
};

// onFocus is registered with a setter and a null getter, which makes it write-only for scripts.
// Its setter also applies the '+=' and '-=' operations, unlike the Take functions.
void RegisterHolder(lua_State* L) {
  engine::LuaClass<OnLevel>(L, "OnLevel");
  engine::LuaClass<Holder>(L, "Holder")
      .Static<&Holder::TakeCount>("TakeCount")
      .Static<&Holder::TakeLevel>("TakeLevel")
      .Static<&Holder::TakePredicate>("TakePredicate")
      .Static<&Holder::TakeNamer>("TakeNamer")
      .Static<&Holder::TakeScale>("TakeScale")
      .Static<&Holder::TakeSink>("TakeSink")
      .Static<&Holder::Test>("Test")
      .Static<&Holder::GetLevel>("GetLevel")
      .StaticProperty<nullptr, &qv::LuaStaticCallbackSetter<&Holder::onFocus>>("onFocus");
}

class DelegationTest : public luatest::LuaTest {
 protected:
  DelegationTest() {
    engine::LuaEnvironmentOptions options;
    options.registrars = {&RegisterHolder};
    Start(options);
    EXPECT_TRUE(
        Run("calls = {}; f = function(n) calls[#calls + 1] = 'f' .. tostring(n) end;"
            "g = function(n) calls[#calls + 1] = 'g' .. tostring(n) end"));
  }
  // Runs before the base class is destroyed, so the slots drop their callbacks while `env` still
  // exists, unless the test has reset it itself.
  ~DelegationTest() override { Holder::Clear(); }
  // Runs a call in protected mode; gives its error text, or "" when it succeeded.
  std::string Try(const std::string& call) {
    EXPECT_TRUE(Run("ok, err = pcall(function() " + call + " end)"));
    return Eval("ok") == "true" ? "" : Eval("err");
  }
};

TEST_F(DelegationTest, ValuesConvertByShape) {
  struct Case {
    const char* value;
    const char* error;  // "" when the conversion succeeds
    bool callback;
  };
  // Each value is pasted in as argument text, so the empty one makes a call with no argument,
  // which is refused although an explicit nil is accepted as an empty callback. A table needs a
  // function in second place, but its first element may be something other than an operation, as
  // {1, f} shows.
  const Case cases[] = {
      {"nil", "", false},
      {"f", "", true},
      {"{'+=', f}", "", true},
      {"{'-=', f}", "", true},
      {"{1, f}", "", true},
      {"{'+=', 3}", "function expected", false},
      {"true", "expect valid Delegate", false},
      {"7", "expect valid Delegate", false},
      {"'f'", "expect valid Delegate", false},
      {"", "expect valid Delegate", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The slot starts out filled, so the nil case proves that an empty callback was stored and not
    // that the slot had been empty all along.
    Holder::onCount = [](int) {};
    const std::string error = Try(std::string("Holder.TakeCount(") + c.value + ")");
    if (*c.error == 0) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(static_cast<bool>(Holder::onCount), c.callback);
    } else {
      EXPECT_THAT(error, HasSubstr(c.error));
    }
  }
}

TEST_F(DelegationTest, OneFunctionIsOneCallbackWhileHeld) {
  ASSERT_EQ(Try("Holder.TakeCount(f)"), "");
  const OnCount first = Holder::onCount;
  ASSERT_EQ(Try("Holder.TakeCount({'+=', f})"), "");
  EXPECT_TRUE(Holder::onCount == first);

  // Once every holder let it go and a tick ran, the function converts to a new callback.
  std::weak_ptr<const OnCount::Target> firstTarget = first.target();
  // `first` keeps its own share of the target, so emptying the slot and a temporary copy does not
  // release it. That is why the weak pointer has not expired at the end.
  Holder::onCount = {};
  OnCount{first} = {};
  ASSERT_EQ(Try("Holder.TakeCount(g)"), "");
  EXPECT_FALSE(firstTarget.expired()) << "the test still holds it";
}

TEST_F(DelegationTest, AReleasedFunctionMakesANewCallbackAfterATick) {
  std::weak_ptr<const OnCount::Target> firstTarget;
  {
    ASSERT_EQ(Try("Holder.TakeCount(f)"), "");
    // A weak pointer watches the target without holding it, so emptying the slot is enough to let
    // it expire.
    firstTarget = Holder::onCount.target();
    Holder::onCount = {};
  }
  EXPECT_TRUE(firstTarget.expired()) << "the cache alone keeps no callback alive";
  Frames(1);
  // By now f's first callback is gone and a tick has passed, so f has to convert afresh. Calling
  // the result with 2 must reach f and leave "f2" in the list.
  ASSERT_EQ(Try("Holder.TakeCount(f)"), "");
  ASSERT_TRUE(Holder::onCount);
  Holder::onCount(2);
  EXPECT_EQ(Eval("calls[1]"), "f2");
}

TEST_F(DelegationTest, AFunctionServesOneCallbackTypeAtATime) {
  ASSERT_EQ(Try("Holder.TakeCount(f)"), "");
  // The two types have the same signature, yet f is refused as an OnLevel while its OnCount is
  // alive. Releasing that one and running a tick frees f for the other type.
  EXPECT_THAT(Try("Holder.TakeLevel(f)"), HasSubstr("invalid cast"));
  EXPECT_TRUE(Holder::onCount) << "the live callback is not touched";
  EXPECT_FALSE(Holder::onLevel);

  Holder::onCount = {};
  Frames(1);
  EXPECT_EQ(Try("Holder.TakeLevel(f)"), "");
  ASSERT_TRUE(Holder::onLevel);
  Holder::onLevel(4);
  EXPECT_EQ(Eval("calls[1]"), "f4");
}

TEST_F(DelegationTest, AWrappedCallbackOfTheTypeIsTakenUnchanged) {
  ASSERT_EQ(Try("Holder.TakeLevel(f)"), "");
  const OnLevel before = Holder::onLevel;
  // GetLevel hands the callback to the script as an object, not as f itself. Passing it back gives
  // an equal callback, while TakeCount refuses it because the type differs.
  ASSERT_EQ(Try("level = Holder.GetLevel(); Holder.TakeLevel(level)"), "");
  EXPECT_TRUE(Holder::onLevel == before);
  EXPECT_THAT(Try("Holder.TakeCount(level)"), HasSubstr("invalid cast"));
  EXPECT_THAT(Try("Holder.TakeCount(Holder)"), HasSubstr("function expected"));  // a table without a function
}

TEST_F(DelegationTest, WriteOnlyPropertyAppliesTheOperation) {
  ASSERT_EQ(Try("Holder.onFocus = function() calls[#calls + 1] = 'a' end"), "");
  // b is kept in a global because the later '-=' has to name the very same function; a new
  // function literal would be a different value. The list goes a, then a and b, then a, b and c,
  // and ends as a and c.
  ASSERT_EQ(Try("b = function() calls[#calls + 1] = 'b' end; Holder.onFocus = {'+=', b}"), "");
  ASSERT_EQ(Try("c = function() calls[#calls + 1] = 'c' end; Holder.onFocus = {'+=', c}"), "");
  ASSERT_EQ(Try("Holder.onFocus = {'-=', b}"), "");
  Holder::onFocus();
  EXPECT_EQ(Eval("table.concat(calls, ',')"), "a,c");
  EXPECT_THAT(Try("local x = Holder.onFocus"), HasSubstr("write-only"));
  ASSERT_EQ(Try("Holder.onFocus = nil"), "");
  EXPECT_FALSE(Holder::onFocus);
}

TEST_F(DelegationTest, ResultsReadByKind) {
  // The namer gives text for 1, a number for 2 and nothing for 3, which read as "one", "22" and
  // the empty string.
  ASSERT_EQ(Try("Holder.TakeNamer(function(n) if n == 1 then return 'one' elseif n == 2 then return 22 end end)"), "");
  EXPECT_EQ(Holder::namer(1), "one");
  EXPECT_EQ(Holder::namer(2), "22");
  EXPECT_EQ(Holder::namer(3), "") << "nothing is no text";

  // Only the first result is read and 'extra' is ignored: 1.5 * 2 gives 3.
  ASSERT_EQ(Try("Holder.TakeScale(function(t) return t * 2, 'extra' end)"), "");
  EXPECT_FLOAT_EQ(Holder::scale(1.5f), 3.0f);

  ASSERT_EQ(Try("Holder.TakePredicate(function(s) if s == 'yes' then return true end end)"), "");
  EXPECT_TRUE(Holder::predicate("yes"));
  // Taken before the failing call, so that a result left on the Lua stack would show up as a
  // difference.
  const int top = lua_gettop(L());
  try {
    // A missing result does not count as false. Called directly from C++, the callback reports the
    // bad result by throwing.
    Holder::predicate("no");
    ADD_FAILURE() << "nil is no boolean";
  } catch (const engine::LuaScriptError& e) {
    EXPECT_THAT(e.what(), HasSubstr("boolean expected, got"));
  }
  EXPECT_EQ(lua_gettop(L()), top) << "the stack is restored after a failed read";
}

TEST_F(DelegationTest, BadResultInsideABoundCallIsThatCallsScriptError) {
  EXPECT_THAT(Try("Holder.Test(function() return 'text' end, 'x')"), HasSubstr("boolean expected, got string"));
  // The assert also turns a false result into an error, so an empty text means that the boolean
  // came through as true.
  EXPECT_EQ(Try("assert(Holder.Test(function(s) return s == 'x' end, 'x'))"), "");
}

TEST_F(DelegationTest, ScriptErrorInACallbackIsLoggedAndReportedOnce) {
  ASSERT_EQ(Try("Holder.TakeCount(function(n) error('boom ' .. n) end)"), "");
  const int top = lua_gettop(L());
  // Both records are emptied first, so the counts below cover only the one call. A script error in
  // this void callback does not throw into the C++ caller; it is logged once and reported once,
  // with 5 joined into "boom 5".
  reportedErrors.clear();
  log_.Clear();
  Holder::onCount(5);
  EXPECT_EQ(lua_gettop(L()), top);
  ASSERT_EQ(reportedErrors.size(), 1u);
  EXPECT_THAT(reportedErrors[0], HasSubstr("boom 5"));
  EXPECT_THAT(reportedErrors[0], HasSubstr("stack traceback"));
  int errors = 0;
  for (const auto& line : log_.lines()) errors += line.type == engine::LogType::Error;
  EXPECT_EQ(errors, 1);
}

TEST_F(DelegationTest, DestroyedObjectsArriveAsNil) {
  ASSERT_EQ(Try("Holder.TakeSink(function(o) seen = tostring(o) end)"), "");
  engine::GameObject* object = engine::GameObject::Create("gone");
  engine::DestroyImmediate(object);
  // The object is already destroyed and its pointer is passed on purpose: the script must receive
  // nil and not a wrapper around a dead object.
  Holder::sink(object);
  EXPECT_EQ(Eval("seen"), "nil");
}

TEST_F(DelegationTest, CallsFromAnotherThreadAreRefused) {
  ASSERT_EQ(Try("Holder.TakeCount(f)"), "");
  log_.Clear();
  // The join comes before the checks, so the refused call is over and only the test's own thread
  // uses the Lua state afterwards.
  std::thread([] { Holder::onCount(1); }).join();
  EXPECT_EQ(Eval("#calls"), "0");
  EXPECT_TRUE(log_.Contains("Can't call lua function in bg thread"));
}

TEST_F(DelegationTest, CallbacksOutlivingTheirStateAreRefused) {
  ASSERT_EQ(Try("Holder.TakeNamer(function() return 'x' end)"), "");
  ASSERT_EQ(Try("Holder.TakeCount(f)"), "");
  // Closes the Lua state while two callbacks still refer to it. Eval has no state to run in from
  // here on, so the checks use only the C++ results and the log: the namer gives empty text, and
  // each of the two calls logs one refusal.
  env.reset();
  log_.Clear();
  EXPECT_EQ(Holder::namer(1), "");
  Holder::onCount(1);
  EXPECT_EQ(log_.Count("after its state was closed"), 2);
  Holder::Clear();  // releasing them queues nothing into the closed state
}

}  // namespace

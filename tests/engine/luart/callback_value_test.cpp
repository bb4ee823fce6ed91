/*
 * Checks how a script value passed to a bound static turns into a LuaCallbackValue: which
 * operation it asks for, whether it carries a function, and which values are refused. Each test
 * sends one Lua expression through Take, which calls Slot.Take under pcall; the converted value
 * lands in the static Slot::last and is read from there.
 */
#include <gmock/gmock.h>

#include "engine/luart/lua_callback_value.h"
#include "engine/luart/lua_class.h"
#include "support/lua_fixture.h"

namespace {

using engine::LuaCallbackOp;
using engine::LuaCallbackValue;
using testing::HasSubstr;

struct Slot {
  static inline LuaCallbackValue last;
  static void Take(LuaCallbackValue v) { last = std::move(v); }
};

void RegisterSlot(lua_State* L) { engine::LuaClass<Slot>(L, "Slot").Static<&Slot::Take>("Take"); }

class CallbackValueTest : public luatest::LuaTest {
 protected:
  CallbackValueTest() {
    engine::LuaEnvironmentOptions options;
    options.registrars = {&RegisterSlot};
    Start(options);
    EXPECT_TRUE(Run("f = function() return 1 end"));
  }
  // Slot::last is static and would carry its function reference into later tests, so it is emptied
  // before the base fixture is torn down.
  ~CallbackValueTest() override { Slot::last = {}; }
  // Hands `value` (none when empty) to the host; gives the script error text, or "" when taken.
  std::string Take(const std::string& value) {
    // An empty `value` drops the comma as well, giving a call with no argument. That differs from
    // nil: nil is taken as Set, no argument is refused.
    EXPECT_TRUE(Run("ok, err = pcall(Slot.Take" + (value.empty() ? "" : ", " + value) + ")"));
    return Eval("ok") == "true" ? "" : Eval("err");
  }
};

TEST_F(CallbackValueTest, ShapesGiveTheirOperation) {
  struct Case {
    const char* value;
    LuaCallbackOp op;
    bool hasFunction;
  };
  // Only '+=' gives Add here; '-=', a number and nil in the first slot all give Remove.
  const Case cases[] = {
      {"nil", LuaCallbackOp::Set, false},      {"f", LuaCallbackOp::Set, true},
      {"{'+=', f}", LuaCallbackOp::Add, true}, {"{'-=', f}", LuaCallbackOp::Remove, true},
      {"{1, f}", LuaCallbackOp::Remove, true}, {"{nil, f}", LuaCallbackOp::Remove, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Take(c.value), "") << c.value;
    EXPECT_EQ(Slot::last.op, c.op) << c.value;
    EXPECT_EQ(Slot::last.function.valid(), c.hasFunction) << c.value;
  }
  // Every form of the same function gives the same reference.
  Take("f");
  engine::LuaFunction direct = Slot::last.function;
  Take("{'+=', f}");
  EXPECT_TRUE(Slot::last.function == direct);
}

TEST_F(CallbackValueTest, OtherValuesAreRefused) {
  for (const char* value : {"true", "5", "'text'", "coroutine.create(f)"})
    EXPECT_THAT(Take(value), HasSubstr("expect valid Delegate")) << value;
  EXPECT_THAT(Take(""), HasSubstr("expect valid Delegate"));
  // The table shape is fine but its second slot is not; the message names the outer table, not the
  // 5.
  EXPECT_THAT(Take("{'+=', 5}"), HasSubstr("(function expected, got table)"));
}

TEST_F(CallbackValueTest, UserdataIsLeftToTheCaller) {
  EXPECT_EQ(Take("io.stdout"), "");
  EXPECT_NE(Slot::last.userdataIndex, 0);
  EXPECT_FALSE(Slot::last.function.valid());
}

}  // namespace

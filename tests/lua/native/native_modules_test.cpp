#include "lua/lua_thrift_dll.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "support/engine_test.h"

namespace {

using testing::HasSubstr;

// A real environment opened with the three modules as the host opens them, each required into
// a global ("bpack", "bit", "long") and a helper "hex" that shows a byte string in hex.
class NativeModulesTest : public qvtest::EngineTest {
 protected:
  void SetUp() override {
    engine::LuaEnvironment::SetLoader([](std::string&) { return std::optional<std::string>(); });
    engine::LuaEnvironment::SetErrorHandler([](const std::string&) {});
    engine::LuaEnvironmentOptions options;
    options.openExtraModules = true;
    options.extraModules = qv::LuaThriftDll::Modules();
    env_ = std::make_unique<engine::LuaEnvironment>();
    env_->Init(nullptr, nullptr, std::move(options));
    for (int i = 0; i < 100 && !env_->inited(); ++i) Frames(1);
    ASSERT_TRUE(env_->inited());
    ASSERT_TRUE(Run(R"(
      bpack = require "libluabpack"
      bit = require "libluabitwise"
      long = require "liblualongnumber"
      function hex(s) return (s:gsub(".", function(c) return string.format("%02x", c:byte()) end)) end
    )")) << error_;
  }
  void TearDown() override { env_.reset(); }

  // Runs a chunk; false with the message in `error_` on a script error. The stack must stay as it was.
  bool Run(const std::string& code) {
    lua_State* L = env_->L();
    const int top = lua_gettop(L);
    bool ok = luaL_loadstring(L, code.c_str()) == LUA_OK && lua_pcall(L, 0, 0, 0) == LUA_OK;
    error_ = ok ? "" : lua_tostring(L, -1);
    lua_settop(L, top);
    return ok;
  }
  // The value of `expression` as text, or "<error: ...>".
  std::string Eval(const std::string& expression) {
    if (!Run("result = tostring(" + expression + ")")) return "<error: " + error_ + ">";
    lua_getglobal(env_->L(), "result");
    std::string text = lua_tostring(env_->L(), -1);
    lua_pop(env_->L(), 1);
    return text;
  }

  std::unique_ptr<engine::LuaEnvironment> env_;
  std::string error_;
};

TEST_F(NativeModulesTest, RequireGivesTheSameModuleTables) {
  EXPECT_EQ(Eval("type(bpack) .. type(bit) .. type(long)"), "tabletabletable");
  EXPECT_EQ(Eval("require('libluabpack') == bpack and require('liblualongnumber') == long"), "true");
}

TEST_F(NativeModulesTest, PackIsBigEndianAndRoundTrips) {
  struct Case {
    const char* code;
    const char* value;
    const char* packed;
    const char* unpacked;
  };
  const Case cases[] = {
      {"c", "-1", "ff", "-1"},
      {"c", "255", "ff", "-1"},  // wraps to the width
      {"c", "127", "7f", "127"},
      {"s", "0x1234", "1234", "4660"},
      {"s", "-2", "fffe", "-2"},
      {"i", "0x01020304", "01020304", "16909060"},
      {"i", "0xffffffff", "ffffffff", "-1"},
      {"i", "-2147483648", "80000000", "-2147483648"},
      {"l", "math.mininteger", "8000000000000000", "-9223372036854775808"},
      {"l", "long.new('258')", "0000000000000102", "258"},
      {"l", "-1", "ffffffffffffffff", "-1"},
      {"d", "1.0", "3ff0000000000000", "1.0"},
      {"d", "-0.5", "bfe0000000000000", "-0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.value);
    const std::string pack = std::string("bpack.bpack('") + c.code + "', " + c.value + ")";
    EXPECT_EQ(Eval("hex(" + pack + ")"), c.packed);
    EXPECT_EQ(Eval(std::string("bpack.bunpack('") + c.code + "', " + pack + ")"), c.unpacked);
  }
  EXPECT_EQ(Eval("getmetatable(bpack.bunpack('l', string.rep('\\0', 8))) == getmetatable(long.new(0))"), "true");
}

TEST_F(NativeModulesTest, ZigzagAndVarintEncodings) {
  EXPECT_EQ(Eval("bpack.i32ToZigzag(0) .. ' ' .. bpack.i32ToZigzag(-1) .. ' ' .. bpack.i32ToZigzag(1)"), "0 1 2");
  EXPECT_EQ(Eval("bpack.i32ToZigzag(-2147483648)"), std::to_string(0xffffffffu));
  EXPECT_EQ(Eval("bpack.zigzagToI32(0xffffffff)"), "-2147483648");
  EXPECT_EQ(Eval("bpack.zigzagToI32(bpack.i32ToZigzag(-12345))"), "-12345");
  EXPECT_EQ(Eval("bpack.i64ToZigzag(math.mininteger)"), "-1");  // all 64 bits set
  EXPECT_EQ(Eval("bpack.zigzagToI64(bpack.i64ToZigzag(math.maxinteger))"), "9223372036854775807");
  EXPECT_EQ(Eval("hex(bpack.toVarint32(300))"), "ac02");
  EXPECT_EQ(Eval("hex(bpack.toVarint32(0))"), "00");
  EXPECT_EQ(Eval("hex(bpack.toVarint32(-1))"), "ffffffff0f");
  EXPECT_EQ(Eval("hex(bpack.toVarint64(long.new(-1)))"), "ffffffffffffffffff01");
}

TEST_F(NativeModulesTest, BitwiseOperationsWorkOnThirtyTwoBits) {
  struct Case {
    const char* expression;
    int64_t expected;
  };
  const Case cases[] = {
      {"bit.band(0xF0F0, 0xFF00)", 0xF0F0 & 0xFF00},
      {"bit.bor(0xF0F0, 0x0F0F)", 0xF0F0 | 0x0F0F},
      {"bit.bxor(0xFFFF, 0x0FF0)", 0xFFFF ^ 0x0FF0},
      {"bit.bnot(0)", -1},
      {"bit.bnot(0x7fffffff)", std::numeric_limits<int32_t>::min()},
      {"bit.band(0x1ffffffff, -1)", -1},  // operands wrap to 32 bits
      {"bit.shiftl(1, 31)", std::numeric_limits<int32_t>::min()},
      {"bit.shiftl(0x7f, 7)", 0x7f << 7},
      {"bit.shiftl(1, 32)", 0},
      {"bit.shiftr(-1, 28)", 0xf},  // logical: zeros come in
      {"bit.shiftr(0x12345678, 8)", 0x12345678 >> 8},
      {"bit.shiftr(-1, 100)", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), std::to_string(c.expected)) << c.expression;
}

TEST_F(NativeModulesTest, LongNumbersWrapAndCompare) {
  struct Case {
    const char* expression;
    const char* expected;
  };
  const Case cases[] = {
      {"long.new(math.maxinteger) + 1", "-9223372036854775808"},
      {"long.new(math.mininteger) - 1", "9223372036854775807"},
      {"long.new(math.mininteger) * -1", "-9223372036854775808"},
      {"long.new(math.mininteger) / -1", "-9223372036854775808"},
      {"long.new(math.mininteger) % -1", "0"},
      {"-long.new(math.mininteger)", "-9223372036854775808"},
      {"long.new(7) / -2", "-3"},  // truncates toward zero
      {"long.new(-7) % 2", "-1"},
      {"long.new(3) * '4'", "12"},
      {"long.new('9223372036854775807')", "9223372036854775807"},
      {"long.new('-9223372036854775808')", "-9223372036854775808"},
      {"long.new(2^53)", "9007199254740992"},
      {"long.new()", "0"},
      {"long.new(long.new(42))", "42"},
      {"long.new(5) == long.new(5)", "true"},
      {"long.new(-1) < long.new(0)", "true"},
      {"long.new(2) <= 1", "false"},
      {"long.new(2) > long.new(1)", "true"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
}

TEST_F(NativeModulesTest, BadArgumentsRaiseScriptErrors) {
  struct Case {
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"bpack.bpack('cc', 1)", "one character"},
      {"bpack.bpack('x', 1)", "invalid format"},
      {"bpack.bpack('i', 'abc')", "number expected"},
      {"bpack.bpack('i', 1.5)", "number has no integer representation"},
      {"bpack.bpack('l', {})", "longnumber expected"},
      {"bpack.bunpack('i', 'abc')", "length"},
      {"bpack.bunpack('l', '')", "length"},
      {"bpack.bunpack('d', string.rep('a', 9))", "length"},
      {"bpack.bunpack('i')", "string expected"},
      {"bit.shiftl(1, -1)", "negative shift"},
      {"bit.band('x', 1)", "number expected"},
      {"long.new('12x')", "decimal"},
      {"long.new('0x0102')", "decimal"},
      {"long.new('')", "decimal"},
      {"long.new('-')", "decimal"},
      {"long.new('9223372036854775808')", "decimal"},
      {"long.new('99999999999999999999')", "decimal"},
      {"long.new(0/0)", "range"},
      {"long.new(1e30)", "range"},
      {"long.new(true)", "longnumber expected"},
      {"long.new(1) / 0", "division by zero"},
      {"long.new(1) % long.new(0)", "modulo by zero"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Run(std::string("local _ = ") + c.code)) << c.code;
    EXPECT_THAT(error_, HasSubstr(c.message)) << c.code;
  }
}

}  // namespace

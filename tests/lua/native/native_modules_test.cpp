#include "lua/lua_thrift_dll.h"

#include <gmock/gmock.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/engine_test.h"

namespace {

using testing::HasSubstr;

// Script helpers: show(...) describes values the way the module reference writes them (long
// numbers as LN(v), the rest by tostring), bytes(...) gives each byte string in upper-case hex; decode64 and decode32
// reassemble varints the way a compact binary protocol does.
constexpr const char* kHelpers = R"lua(
  function hex(s)
    local bytes = {}
    for i = 1, #s do bytes[i] = string.format("%02X", s:byte(i)) end
    return table.concat(bytes, " ")
  end
  function bytes(...)
    local out = {...}
    for i = 1, select("#", ...) do out[i] = hex(out[i]) end
    return table.unpack(out, 1, select("#", ...))
  end
  function show(...)
    local out = {}
    for i = 1, select("#", ...) do
      local v = select(i, ...)
      if type(v) == "userdata" and getmetatable(v) and getmetatable(v).__name == "__thrift_longnumber" then
        out[i] = "LN(" .. tostring(v) .. ")"
      else
        out[i] = tostring(v)
      end
    end
    return table.concat(out, ", ")
  end
  function decode64(s)
    local acc, shift = 0, 0
    for i = 1, #s do
      local more, value = bpack.fromVarint64(s:byte(i), shift, acc)
      if more == 0 then return value end
      acc, shift = value, shift + 7
    end
  end
  function decode32(s)
    local value, shift = 0, 0
    for i = 1, #s do
      value = bit.bor(value, bit.shiftl(bit.band(s:byte(i), 0x7f), shift))
      shift = shift + 7
    end
    return bpack.zigzagToI32(value)
  end
)lua";

struct Case {
  const char* call;
  const char* expected;  // show() of the results; for errors "error: " and a part of the message
};

// A real environment offering the three modules as the host offers them.
class NativeModulesEnvTest : public qvtest::EngineTest {
 protected:
  void StartEnv() {
    engine::LuaEnvironment::SetLoader([](std::string&) { return std::optional<std::string>(); });
    engine::LuaEnvironment::SetErrorHandler([](const std::string&) {});
    engine::LuaEnvironmentOptions options;
    options.openExtraModules = true;
    options.extraModules = qv::LuaThriftDll::Modules();
    env_ = std::make_unique<engine::LuaEnvironment>();
    env_->Init(nullptr, nullptr, std::move(options));
    for (int i = 0; i < 100 && !env_->inited(); ++i) Frames(1);
    ASSERT_TRUE(env_->inited());
    ASSERT_TRUE(Run(kHelpers)) << error_;
  }
  void TearDown() override { env_.reset(); }

  // Runs a chunk; false with the message in `error_` on a script error.
  bool Run(const std::string& code) {
    lua_State* L = env_->L();
    const int top = lua_gettop(L);
    bool ok = luaL_loadstring(L, code.c_str()) == LUA_OK && lua_pcall(L, 0, 0, 0) == LUA_OK;
    error_ = ok ? "" : lua_tostring(L, -1);
    lua_settop(L, top);
    return ok;
  }
  // show() of the values of `expressions`, or "error: " and the message of a script error.
  std::string Show(const std::string& expressions) {
    if (!Run("result = show(" + expressions + ")")) return "error: " + error_;
    lua_getglobal(env_->L(), "result");
    std::string text = lua_tostring(env_->L(), -1);
    lua_pop(env_->L(), 1);
    return text;
  }

  template <size_t N>
  void ExpectCases(const Case (&cases)[N]) {
    for (const Case& c : cases) {
      const std::string expected = c.expected;
      if (expected.rfind("error: ", 0) == 0) {
        EXPECT_THAT(Show(c.call), HasSubstr(expected.substr(7))) << c.call;
      } else {
        EXPECT_EQ(Show(c.call), expected) << c.call;
      }
    }
  }

  std::unique_ptr<engine::LuaEnvironment> env_;
  std::string error_;
};

// Native functions that left the stack other than as they found it plus their results.
std::vector<std::string> g_unbalanced;

// Runs the native function (upvalue 1) on this very frame, so that it sees its arguments and
// raises its errors as it would unwrapped, and notes it (by upvalue 2, its name) when it leaves
// values besides its results: Lua would drop them without a word.
int CheckedNative(lua_State* L) {
  const int top = lua_gettop(L);
  const int results = lua_tocfunction(L, lua_upvalueindex(1))(L);
  if (lua_gettop(L) != top + results) g_unbalanced.emplace_back(lua_tostring(L, lua_upvalueindex(2)));
  return results;
}

// Puts every C function of the table on top under CheckedNative.
void CheckNativesOf(lua_State* L, const std::string& tableName) {
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    if (lua_tocfunction(L, -1) != nullptr && lua_type(L, -2) == LUA_TSTRING) {
      const std::string name = tableName + "." + lua_tostring(L, -2);
      lua_pushlstring(L, name.data(), name.size());
      lua_pushcclosure(L, &CheckedNative, 2);  // table, key, closure
      lua_pushvalue(L, -2);
      lua_insert(L, -2);
      lua_rawset(L, -4);  // an existing field: allowed while traversing
    } else {
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
}

// The modules required into the globals "bpack", "bit" and "long", the long numbers first. Every
// native function and metamethod runs under the stack check above.
class NativeModulesTest : public NativeModulesEnvTest {
 protected:
  void SetUp() override {
    StartEnv();
    ASSERT_TRUE(Run(R"(
      long = require "liblualongnumber"
      bpack = require "libluabpack"
      bit = require "libluabitwise"
    )")) << error_;
    lua_State* L = env_->L();
    for (const char* module : {"long", "bpack", "bit"}) {
      lua_getglobal(L, module);
      CheckNativesOf(L, module);
    }
    luaL_getmetatable(L, "__thrift_longnumber");
    CheckNativesOf(L, "long number");
    g_unbalanced.clear();
  }
  void TearDown() override {
    EXPECT_THAT(g_unbalanced, testing::IsEmpty()) << "native functions that left stray values";
    NativeModulesEnvTest::TearDown();
  }
};

// The examples of the modules' reference, in its order and with its numbers.
TEST_F(NativeModulesTest, TheReferenceExamples) {
  const Case cases[] = {
      /*  1 */ {"bit.band(12, 10)", "8.0"},
      /*  2 */ {"bit.band(0xFFFFFFFF, 0xFFFFFFFF)", "-1.0"},
      /*  3 */ {"bit.band(0x100000003, 7)", "3.0"},
      /*  4 */ {"bit.buand(-1, -1)", "4294967295.0"},
      /*  5 */ {"bit.bor(0x80010000, 1)", "-2147418111.0"},
      /*  6 */ {"bit.buor(0x80010000, 1)", "2147549185.0"},
      /*  7 */ {"bit.bxor(5, 3), bit.buxor(-1, 1)", "6.0, 4294967294.0"},
      /*  8 */ {"bit.bnot(5), bit.bunot(5)", "-6.0, 4294967290.0"},
      /*  9 */ {"bit.shiftl(1, 31), bit.ushiftl(1, 31)", "-2147483648.0, 2147483648.0"},
      /* 10 */ {"bit.shiftl(1, 32)", "1.0"},
      /* 11 */ {"bit.shiftr(-16, 2), bit.ushiftr(-16, 2)", "-4.0, 1073741820.0"},
      /* 12 */ {"bit.band(3.5, 1)", "error: bad argument #1 to 'band' (number has no integer representation)"},
      /* 13 */ {"bit.band('12', '0x0A')", "8.0"},
      /* 14 */ {"bit.band(nil, 1)", "error: bad argument #1 to 'band' (number expected, got nil)"},
      /* 15 */ {"bytes(bpack.bpack('c', 130), bpack.bpack('c', -1))", "82, FF"},
      /* 16 */ {"bytes(bpack.bpack('c', -3.7), bpack.bpack('c', 256))", "FD, 00"},
      /* 17 */ {"bytes(bpack.bpack('s', 70000), bpack.bpack('s', -2))", "11 70, FF FE"},
      /* 18 */ {"bytes(bpack.bpack('i', 0x123456789))", "23 45 67 89"},
      /* 19 */ {"bytes(bpack.bpack('I', -1))", "FF FF FF FF"},
      /* 20 */ {"bpack.bpack('i', 1.5)", "error: bad argument #2 to 'bpack' (number has no integer representation)"},
      /* 21 */ {"bytes(bpack.bpack('l', 9007199254740993))", "00 20 00 00 00 00 00 00"},
      /* 22 */ {"bytes(bpack.bpack('l', '9007199254740993'))", "00 20 00 00 00 00 00 01"},
      /* 23 */ {"bytes(bpack.bpack('l', '0x10'))", "00 00 00 00 00 00 00 00"},
      /* 24 */ {"bytes(bpack.bpack('l', math.maxinteger))", "80 00 00 00 00 00 00 00"},
      /* 25 */ {"bytes(bpack.bpack('d', 1.0))", "00 00 00 00 00 00 F0 3F"},
      /* 26 */ {"bpack.bpack('C', 1)", "error: bad argument #0 to 'bpack' (Invalid format code.)"},
      /* 26 */ {"bpack.bpack('x', 1)", "error: bad argument #0 to 'bpack' (Invalid format code.)"},
      /* 27 */ {"bpack.bpack('ii', 1)", "error: bad argument #0 to 'bpack' (Format code must be one character.)"},
      /* 28 */ {"bpack.bunpack('c', '\\xFF'), bpack.bunpack('C', '\\xFF')", "-1.0, 255.0"},
      /* 29 */
      {"bpack.bunpack('i', '\\x80\\0\\0\\0'), bpack.bunpack('I', '\\x80\\0\\0\\0')", "-2147483648.0, 2147483648.0"},
      /* 30 */ {"bpack.bunpack('l', '\\1\\2\\3\\4\\5\\6\\7\\8')", "LN(72623859790382856)"},
      /* 31 */ {"bpack.bunpack('i', 'abc')", "error: bad argument #1 to 'bunpack' (Invalid input string size.)"},
      /* 32 */ {"bpack.bunpack('c', 5)", "53.0"},
      /* 33 */ {"bpack.i32ToZigzag(-2147483648), bpack.i32ToZigzag(0xFFFFFFFF)", "4294967295.0, 1.0"},
      /* 34 */ {"bpack.zigzagToI32(4294967294), bpack.zigzagToI32(-1)", "2147483647.0, -2147483648.0"},
      /* 35 */ {"bpack.i64ToZigzag('-3'), bpack.i64ToZigzag(long.new('9223372036854775807'))", "LN(5), LN(-2)"},
      /* 36 */ {"bpack.zigzagToI64(3), bpack.zigzagToI64(long.new(-2))", "LN(-2), LN(-1)"},
      /* 37 */ {"bytes(bpack.toVarint32(300), bpack.toVarint32(-1))", "AC 02, FF FF FF FF 0F"},
      /* 38 */ {"bytes(bpack.toVarint64(-1))", "FF FF FF FF FF FF FF FF FF 01"},
      /* 39 */ {"bytes(bpack.toVarint64(long.new(4294967296)))", "80 80 80 80 10"},
      /* 40 */ {"bpack.fromVarint64(0xAC, 0, 0)", "1.0, LN(44)"},
      /* 41 */ {"bpack.fromVarint64(0x02, 7, long.new(44))", "0.0, LN(150)"},
      /* 42 */ {"bpack.fromVarint64(5, 0, 0)", "0.0, LN(-3)"},
      /* 43 */ {"bpack.fromVarint64(0x1FF, 0, 0)", "1.0, LN(127)"},
      /* 44 */ {"bpack.packMesgType(1, 0x1f, 4, 5, 0xe0), bpack.packMesgType(1, 0x1f, 9, 5, 0xe0)", "129.0, 33.0"},
      /* 45 */ {"long.new('0x1F'), long.new('0X1F'), long.new('-0x10')", "LN(31), LN(0), LN(0)"},
      /* 46 */ {"long.new('9223372036854775808')", "LN(9223372036854775807)"},
      /* 47 */ {"long.new('0xFFFFFFFFFFFFFFFF')", "LN(-1)"},
      /* 48 */ {"long.new('  42xyz'), long.new('1e5')", "LN(42), LN(1)"},
      /* 49 */ {"long.new(-5.9)", "LN(-5)"},
      /* 50 */ {"long.new(7) / -2, long.new(-7) % 3", "LN(-3), LN(-1)"},
      /* 51 */ {"long.new(7) + '0x10'", "LN(7)"},
      /* 52 */ {"long.new(7) == 7, long.new(7) == long.new(7)", "false, true"},
      /* 53 */ {"long.new(7) < 8, long.new(7) >= 7.5", "true, true"},
      /* 54 */ {"long.new(7) // 2", "error: attempt to perform arithmetic on a __thrift_longnumber value"},
  };
  ExpectCases(cases);
}

// The rules of the reference beyond its examples: readers, narrowing, formats and long numbers.
TEST_F(NativeModulesTest, TheReferenceRules) {
  const Case cases[] = {
      // Results are floats; extra arguments are ignored; missing ones are errors.
      {"math.type(bit.band(12, 10)), math.type(bpack.bunpack('C', 'a'))", "float, float"},
      {"bit.band(1, 3, 'junk')", "1.0"},
      {"bit.shiftl(1)", "error: bad argument #2 to 'shiftl' (number expected, got no value)"},
      {"bit.bor(' 7 ', 0)", "7.0"},
      {"bit.band(2^63, 1)", "error: (number has no integer representation)"},
      // Shift counts are taken modulo 32.
      {"bit.shiftl(1, 100), bit.shiftl(3, -1), bit.ushiftr(-1, -1)", "16.0, -2147483648.0, 1.0"},
      {"bit.shiftr(0x80000000, 31)", "-1.0"},
      // Doubles stored in 8 or 16 bits: truncated to 32 bits first, the x86-64 pattern outside.
      {"bytes(bpack.bpack('s', 1e10), bpack.bpack('c', 0/0))", "00 00, 00"},
      {"bytes(bpack.bpack('s', -1.9), bpack.bpack('c', '7'))", "FF FF, 07"},
      // The format is checked first, and the empty format has no code.
      {"bpack.bpack('', 1)", "error: (Invalid format code.)"},
      {"bpack.bpack('q')", "error: (Invalid format code.)"},
      {"bpack.bpack('i')", "error: bad argument #2 to 'bpack' (number expected, got light userdata)"},
      {"bpack.bpack('l', nil)", "error: bad argument #2 to 'bpack' (__thrift_longnumber expected, got nil)"},
      {"bpack.bpack('l', {})", "error: (__thrift_longnumber expected, got table)"},
      {"bpack.bpack(1, 1)", "error: (Invalid format code.)"},
      {"bytes(bpack.bpack('d', -0.5), bpack.bpack('I', 0x80000000))", "00 00 00 00 00 00 E0 BF, 80 00 00 00"},
      // bunpack: length of the format, then the data, then the code, then the data's size.
      {"bpack.bunpack('xx')", "error: (Format code must be one character.)"},
      {"bpack.bunpack('x')", "error: bad argument #2 to 'bunpack' (string expected, got no value)"},
      {"bpack.bunpack('x', 'a')", "error: (Invalid format code.)"},
      {"bpack.bunpack('l', '')", "error: (Invalid input string size.)"},
      {"bpack.bunpack('d', string.rep('a', 9))", "error: (Invalid input string size.)"},
      {"bpack.bunpack('s', '\\xFF\\xFE'), bpack.bunpack('C', 'a', 'extra')", "-2.0, 97.0"},
      {"bpack.bunpack('d', bpack.bpack('d', 1.5)), bpack.bunpack('d', '\\0\\0\\0\\0\\0\\0\\xF8\\x7F') ~= "
       "bpack.bunpack('d', '\\0\\0\\0\\0\\0\\0\\xF8\\x7F')",
       "1.5, true"},
      // Zigzag: the 64-bit decoding halves arithmetically; fromVarint64 decodes the whole range.
      {"bpack.i64ToZigzag(math.mininteger), bpack.zigzagToI64(long.new(-1))", "LN(-1), LN(0)"},
      {"bpack.i32ToZigzag(0), bpack.i32ToZigzag(-1), bpack.i32ToZigzag(1)", "0.0, 1.0, 2.0"},
      {"bpack.fromVarint64(1, 63, long.new(-2))", "0.0, LN(9223372036854775807)"},
      {"bpack.zigzagToI64(long.new(-2))", "LN(-1)"},
      {"bpack.fromVarint64(0x81, 64, 2)", "1.0, LN(3)"},
      {"bytes(bpack.toVarint32(0), bpack.toVarint64(0))", "00, 00"},
      // Long numbers: new() reads numbers through a double, hex after exactly "0x", decimal else.
      {"long.new(5.9), long.new(2^53 + 1), long.new(math.maxinteger)",
       "LN(5), LN(9007199254740992), "
       "LN(-9223372036854775808)"},
      {"long.new('0x8000000000000000'), long.new('0x12zz'), long.new('0x'), long.new('0x1FFFFFFFFFFFFFFFF')",
       "LN(-9223372036854775808), LN(18), LN(0), LN(-1)"},
      {"long.new('12.9'), long.new('abc'), long.new(''), long.new(' 0x10'), long.new('-9999999999999999999')",
       "LN(12), LN(0), LN(0), LN(0), LN(-9223372036854775808)"},
      {"long.new(), long.new(nil), long.new(true), long.new({}), long.new(long.new(5))",
       "LN(0), LN(0), LN(0), LN(0), LN(0)"},
      {"long.new(7) + 1.9, '10' + long.new(7), long.new(math.mininteger) - 1, -long.new(math.mininteger)",
       "LN(8), LN(17), LN(9223372036854775807), LN(-9223372036854775808)"},
      {"long.new(-7) / 2, long.new(7) % -2, long.new(3) * '4'", "LN(-3), LN(1), LN(12)"},
      {"long.new(2) ^ -1, long.new(0) ^ 0, long.new(3) ^ 39", "LN(0), LN(1), LN(4052555153018976256)"},
      {"long.new(-1) < long.new(0), long.new(2) <= 1, '3' < long.new(4)", "true, false, true"},
      {"long.new(1) / 0", "error: long number division by zero"},
      {"long.new(1) % long.new(0)", "error: long number division by zero"},
      {"long.new(math.mininteger) / -1", "error: long number division overflow"},
      {"long.new(math.mininteger) % -1", "error: long number division overflow"},
      {"long.new(1) == io.stdout", "error: (__thrift_longnumber expected, got FILE*)"},
      // No other events: the usual errors, under the long numbers' type name.
      {"long.new(1) & 1", "error: attempt to perform bitwise operation on a __thrift_longnumber value"},
      {"'x' .. long.new(1)", "error: attempt to concatenate a __thrift_longnumber value"},
      {"#long.new(1)", "error: attempt to get length of a __thrift_longnumber value"},
      {"long.new(1).x", "error: attempt to index a __thrift_longnumber value"},
      {"long.new(1)()", "error: attempt to call a __thrift_longnumber value"},
      {"tonumber(long.new(1)), math.type(long.new(1)), tonumber(tostring(long.new(-12)))", "nil, nil, -12"},
      {"string.format('%s', long.new('9223372036854775807'))", "9223372036854775807"},
      {"string.format('%d', long.new(1))", "error: (number expected, got __thrift_longnumber)"},
  };
  ExpectCases(cases);
}

TEST_F(NativeModulesTest, ModulesAreTablesOfTheirFunctionsOnly) {
  EXPECT_TRUE(Run(R"(
    function names(t)
      local list = {}
      for k, v in pairs(t) do assert(type(v) == "function") list[#list + 1] = k end
      table.sort(list)
      return table.concat(list, " ")
    end
  )"));
  EXPECT_EQ(Show("names(bit)"), "band bnot bor buand bunot buor buxor bxor shiftl shiftr ushiftl ushiftr");
  EXPECT_EQ(Show("names(bpack)"),
            "bpack bunpack fromVarint64 i32ToZigzag i64ToZigzag packMesgType toVarint32 toVarint64 zigzagToI32 "
            "zigzagToI64");
  EXPECT_EQ(Show("names(long)"), "new");
  EXPECT_EQ(Show("rawget(_G, 'libluabpack'), rawget(_G, 'libluabitwise'), rawget(_G, 'liblualongnumber')"),
            "nil, nil, nil");
  EXPECT_EQ(Show("require('libluabpack') == bpack, getmetatable(long.new(1)).__name, "
                 "getmetatable(long.new(1)) == debug.getregistry().__thrift_longnumber"),
            "true, __thrift_longnumber, true");
  EXPECT_EQ(Show("type(getmetatable(long.new(1)).__gc), getmetatable(long.new(1)).__index, "
                 "getmetatable(long.new(1)).__idiv, getmetatable(long.new(1)).__concat"),
            "function, nil, nil, nil");
  // Equal long numbers are distinct values: distinct table keys.
  EXPECT_EQ(Show("(function() local t = {} t[long.new(1)] = 1 t[long.new(1)] = 2 local n = 0 "
                 "for _ in pairs(t) do n = n + 1 end return n end)()"),
            "2");
}

TEST_F(NativeModulesTest, VarintsOfZigzagValuesRoundTrip) {
  const Case cases[] = {
      {"decode64(bpack.toVarint64(bpack.i64ToZigzag(0)))", "LN(0)"},
      {"decode64(bpack.toVarint64(bpack.i64ToZigzag(1)))", "LN(1)"},
      {"decode64(bpack.toVarint64(bpack.i64ToZigzag(-1)))", "LN(-1)"},
      {"decode64(bpack.toVarint64(bpack.i64ToZigzag(-300)))", "LN(-300)"},
      {"decode64(bpack.toVarint64(bpack.i64ToZigzag(long.new('9223372036854775807'))))", "LN(9223372036854775807)"},
      {"decode64(bpack.toVarint64(bpack.i64ToZigzag(long.new('-9223372036854775808'))))", "LN(-9223372036854775808)"},
      {"#bpack.toVarint64(bpack.i64ToZigzag(long.new('9223372036854775807'))), "
       "#bpack.toVarint64(bpack.i64ToZigzag(long.new('-9223372036854775808')))",
       "10, 10"},
      {"decode32(bpack.toVarint32(bpack.i32ToZigzag(2147483647)))", "2147483647.0"},
      {"decode32(bpack.toVarint32(bpack.i32ToZigzag(-2147483648)))", "-2147483648.0"},
  };
  ExpectCases(cases);
}

// Long numbers that the packing module makes before "liblualongnumber" is opened stay bare
// userdata, which no long-reading function accepts, even once the module is open.
class LongNumberOrderTest : public NativeModulesEnvTest {
 protected:
  void SetUp() override { StartEnv(); }
};

TEST_F(LongNumberOrderTest, LongNumbersMadeBeforeTheModuleOpensStayBareUserdata) {
  ASSERT_TRUE(Run("bpack = require 'libluabpack' early = bpack.bunpack('l', string.rep('\\0', 8))")) << error_;
  EXPECT_THAT(Show("early"), HasSubstr("userdata: 0x"));
  ASSERT_TRUE(Run("long = require 'liblualongnumber'")) << error_;
  EXPECT_THAT(Show("bpack.bpack('l', early)"),
              HasSubstr("bad argument #2 to 'bpack' (__thrift_longnumber expected, got userdata)"));
  EXPECT_EQ(Show("bpack.bunpack('l', string.rep('\\0', 7) .. '\\1')"), "LN(1)");
}

}  // namespace

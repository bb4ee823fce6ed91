// KeyCode: the key numbers scripts compare input against. Printable keys and the control keys
// with a character of their own carry that character's code (letters lower-case); the other
// keys follow from 273 on, and mouse buttons from 323 on.
#include <cstdio>

#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

namespace {

struct Key {
  const char* name;
  lua_Integer code;
};

constexpr Key kNamedKeys[] = {
    {"None", 0},         {"Backspace", 8},      {"Tab", 9},           {"Clear", 12},       {"Return", 13},
    {"Pause", 19},       {"Escape", 27},        {"Space", 32},        {"Exclaim", 33},     {"DoubleQuote", 34},
    {"Hash", 35},        {"Dollar", 36},        {"Percent", 37},      {"Ampersand", 38},   {"Quote", 39},
    {"LeftParen", 40},   {"RightParen", 41},    {"Asterisk", 42},     {"Plus", 43},        {"Comma", 44},
    {"Minus", 45},       {"Period", 46},        {"Slash", 47},        {"Colon", 58},       {"Semicolon", 59},
    {"Less", 60},        {"Equals", 61},        {"Greater", 62},      {"Question", 63},    {"At", 64},
    {"LeftBracket", 91}, {"Backslash", 92},     {"RightBracket", 93}, {"Caret", 94},       {"Underscore", 95},
    {"BackQuote", 96},   {"Delete", 127},       {"UpArrow", 273},     {"DownArrow", 274},  {"RightArrow", 275},
    {"LeftArrow", 276},  {"Insert", 277},       {"Home", 278},        {"End", 279},        {"PageUp", 280},
    {"PageDown", 281},   {"Numlock", 300},      {"CapsLock", 301},    {"ScrollLock", 302}, {"RightShift", 303},
    {"LeftShift", 304},  {"RightControl", 305}, {"LeftControl", 306}, {"RightAlt", 307},   {"LeftAlt", 308},
    {"Help", 315},       {"Print", 316},        {"SysReq", 317},      {"Break", 318},      {"Menu", 319},
    {"Mouse0", 323},     {"Mouse1", 324},       {"Mouse2", 325},      {"Mouse3", 326},     {"Mouse4", 327},
    {"Mouse5", 328},     {"Mouse6", 329},
};

constexpr lua_Integer kAlpha0 = '0';
constexpr lua_Integer kLetterA = 'a';
constexpr lua_Integer kKeypad0 = 256;
constexpr lua_Integer kF1 = 282;
constexpr int kFunctionKeys = 15;

}  // namespace

void Lua_KeyCode::reg(lua_State* L) {
  engine::LuaClass<Lua_KeyCode> keys(L, "KeyCode");
  for (const Key& key : kNamedKeys) keys.Constant(key.name, key.code);
  // Names built in a plain buffer: registration may raise, and no frame may own objects then.
  char name[16];
  for (int i = 0; i < 10; ++i) {
    std::snprintf(name, sizeof name, "Alpha%d", i);
    keys.Constant(name, kAlpha0 + i);
    std::snprintf(name, sizeof name, "Keypad%d", i);
    keys.Constant(name, kKeypad0 + i);
  }
  for (int i = 0; i < 26; ++i) {
    std::snprintf(name, sizeof name, "%c", 'A' + i);
    keys.Constant(name, kLetterA + i);
  }
  for (int i = 0; i < kFunctionKeys; ++i) {
    std::snprintf(name, sizeof name, "F%d", i + 1);
    keys.Constant(name, kF1 + i);
  }
}

}  // namespace qv

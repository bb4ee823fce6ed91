/*
 * Keeps one table of key names with their codes and looks names up in it. The table joins a
 * written-out list with the runs that can be counted off: digits, keypad digits, letters and
 * function keys. It is built on the first lookup and shared from then on.
 */
#include "engine/ui/input/key_code.h"

namespace engine {

namespace {

struct Key {
  const char* name;
  int code;
};

// Many of these codes have no enumerator in KeyCode. Casting them is still well defined, because
// the enum has int as its fixed underlying type.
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

// The run goes from F1 at 282 to F15 at 296, short of Numlock at 300.
constexpr int kFunctionKeys = 15;

// Each run counts up from its first enumerator, so the codes in a run must be consecutive. Letter
// names are upper-case while their codes are lower-case: "C" gets 97 + 2 = 99.
std::vector<NamedKey> MakeNamedKeys() {
  std::vector<NamedKey> keys;
  for (const Key& key : kNamedKeys) keys.push_back({key.name, key.code});
  for (int i = 0; i < 10; ++i) keys.push_back({"Alpha" + std::to_string(i), static_cast<int>(KeyCode::Alpha0) + i});
  for (int i = 0; i < 10; ++i) keys.push_back({"Keypad" + std::to_string(i), static_cast<int>(KeyCode::Keypad0) + i});
  for (int i = 0; i < 26; ++i)
    keys.push_back({std::string(1, static_cast<char>('A' + i)), static_cast<int>(KeyCode::A) + i});
  for (int i = 0; i < kFunctionKeys; ++i)
    keys.push_back({"F" + std::to_string(i + 1), static_cast<int>(KeyCode::F1) + i});
  return keys;
}

}  // namespace

const std::vector<NamedKey>& NamedKeys() {
  // Built once, on the first call, so the returned reference stays good for later callers.
  static const std::vector<NamedKey> keys = MakeNamedKeys();
  return keys;
}

// An exact, case-sensitive match from front to back: "escape" is not found. On failure `code` is
// left untouched.
bool KeyCodeFromName(std::string_view name, KeyCode& code) {
  for (const NamedKey& key : NamedKeys()) {
    if (key.name == name) {
      code = static_cast<KeyCode>(key.code);
      return true;
    }
  }
  return false;
}

}  // namespace engine

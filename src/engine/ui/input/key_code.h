// Key codes: the numbers input is read by, as scripts see them. Printable keys and the control
// keys with a character of their own carry that character's code (letters lower-case); the
// keypad digits follow from 256, the other keys from 273 on, and mouse buttons from 323 on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Clear = 12,
  Return = 13,
  Pause = 19,
  Escape = 27,
  Space = 32,
  Alpha0 = 48,
  A = 97,
  Delete = 127,
  Keypad0 = 256,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  Insert = 277,
  Home = 278,
  End = 279,
  PageUp = 280,
  PageDown = 281,
  F1 = 282,
  Mouse0 = 323,
  Mouse6 = 329,
};

// Codes run from 0 to kKeyCodeCount - 1.
inline constexpr int kKeyCodeCount = 330;

struct NamedKey {
  std::string name;
  int code;
};
// Every named key: the named ones, then Alpha0-9, Keypad0-9, A-Z and F1-F15.
const std::vector<NamedKey>& NamedKeys();
// The code of a key name ("Escape", "A", "Alpha1", "F5", "Mouse0"); false for other names.
bool KeyCodeFromName(std::string_view name, KeyCode& code);

}  // namespace engine

// Enumerations reach the host as integers; a value outside the enumeration is a script error
// rather than a state nobody can draw.
#pragma once

#include <string>

#include "engine/luart/script_error.h"

namespace qv {

template <class E>
E CheckedEnum(E value, E last, const char* what) {
  const int v = static_cast<int>(value);
  if (v < 0 || v > static_cast<int>(last))
    throw engine::LuaScriptError(std::string(what) + " " + std::to_string(v) + " is out of range");
  return value;
}

// A setter of T that takes an enumeration, checked against its last value.
template <class T, class E, void (T::*Set)(E), E kLast>
void SetChecked(T& self, E value) {
  (self.*Set)(CheckedEnum(value, kLast, "value"));
}

}  // namespace qv

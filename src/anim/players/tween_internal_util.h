// The players' reading of stored calls: qualified type names ("type, module[, ...]") resolved in
// the named module and then in the program's two own modules, and stored argument values read
// from their text or object reference. The names are those of the persisted-call types
// (designer/type_internal_util.h); unlike the designer components, a name found nowhere is
// logged, and a value that does not read stays unset. Main thread only.
#pragma once

#include <string_view>

#include "anim/players/tween_action_types.h"
#include "anim/players/tween_serialized.h"
#include "designer/type_internal_util.h"

namespace qv::UAnimation {

class TweenInternalUtil {
 public:
  static constexpr char _sepa = ',';

  // The parameter type a stored name gives, or null (logged "Cant find type witht name = " and
  // the name when found nowhere).
  static const UDesign::PersistedType* GetType(std::string_view fullName);
  // The action type a stored name gives, or null (logged the same way).
  static const TweenActionType* GetActionType(std::string_view fullName);

  // The run-time value of a stored argument, from its type: a primitive from its text, an engine
  // object from its reference, anything else (texts, vectors, colours, rects) from the JSON in
  // its text. Unset (and logged) when the type does not resolve or the text does not read.
  static void ReadValue(FuncParam& param);
  // The stored text or reference of an argument from its run-time value, by the same rules; an
  // argument without a value, or of a type that does not resolve, keeps what it stored.
  static void WriteValue(FuncParam& param);
  // Makes the stored call on the action: the setter of that name whose parameter types are
  // exactly the arguments' types, called with their values. False (logged) when there is none
  // or the call fails.
  static bool InvokeAt(const TweenActionType& type, IAction& action, const TweenFunc& func);
};

}  // namespace qv::UAnimation

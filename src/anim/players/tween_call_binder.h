// Where the players' stored calls meet the persisted-call layer: turning a stored qualified type
// name into an action type, and making a stored call on an action (its arguments read from their
// stored text or object reference, the method found by name and exact parameter types). That
// layer installs its binder when the program sets up its types; without one the players build
// their tweens without the stored actions (each skipped action logged). Main thread only.
#pragma once

#include <memory>
#include <string>

#include "anim/players/tween_serialized.h"
#include "anim/tween_action.h"

namespace qv::UAnimation {

class TweenCallBinder {
 public:
  virtual ~TweenCallBinder() = default;
  // The action type a stored name gives (the named code module first, then the program's two
  // modules); null, with the error line "Cant find type witht name = " and the name, when none.
  virtual const ActionType* GetType(const std::string& fullName) = 0;
  // Makes the call on the action; false (logged) when the action's type has no public method of
  // that name with exactly the stored parameter types, or an argument cannot be read.
  virtual bool InvokeAt(IAction& action, TweenFunc& func) = 0;

  // The binder in use, or null; program wiring, the same for every engine.
  static TweenCallBinder* Current() { return current_.get(); }
  static void Install(std::unique_ptr<TweenCallBinder> binder) { current_ = std::move(binder); }

 private:
  static inline std::unique_ptr<TweenCallBinder> current_;
};

}  // namespace qv::UAnimation

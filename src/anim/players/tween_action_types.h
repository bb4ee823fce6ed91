// The action types stored tweens can name, by module and full name ("UAnimation.MoveTo" of "qv"),
// each with the setters a stored call may make on it. Only what is listed here can be called:
// designer data comes from bundles. The list is built on first use and read-only after; main
// thread only.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "anim/tween_action.h"

namespace qv::UAnimation {

// One action type and its callable setters.
class TweenActionType {
 public:
  // A setter as stored calls make it: its parameter types (decayed, engine objects as pointers,
  // as persisted types give them) and the call, taking the values in that order (engine objects
  // as Ref<engine::Object>; a value of the wrong type throws std::bad_any_cast).
  struct Setter {
    std::vector<std::type_index> parameters;
    std::function<void(IAction&, const std::vector<std::any>&)> call;
  };

  TweenActionType(std::string fullName, std::string module, const ActionType& type)
      : fullName_(std::move(fullName)), module_(std::move(module)), type_(type) {}

  const std::string& fullName() const { return fullName_; }
  const std::string& module() const { return module_; }
  const ActionType& type() const { return type_; }
  // The setter `name` whose parameters are exactly `parameters`, or null.
  const Setter* FindSetter(std::string_view name, const std::vector<std::type_index>& parameters) const;
  // Adds a setter (overloads of one name differ in their parameters).
  void AddSetter(std::string name, Setter setter);

  // The type of `module` named `fullName`, or null.
  static const TweenActionType* Find(std::string_view module, std::string_view fullName);

 private:
  std::string fullName_;
  std::string module_;
  const ActionType& type_;
  std::multimap<std::string, Setter, std::less<>> setters_;
};

}  // namespace qv::UAnimation

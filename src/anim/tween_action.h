// The base of every tween action: the part of a tween that knows one animated property. A tween
// holds at most one action of each type; it calls Go() when a run starts (start values are read
// then) and Update() whenever its clock changes. Actions never outlive their tween's use of
// them: a script that keeps one it got holds an action without a tween. Main thread only.
#pragma once

#include <memory>
#include <typeindex>

namespace qv::UAnimation {

class Tween;

class IAction {
 public:
  virtual ~IAction() = default;

  // The owning tween (none before OnInit).
  Tween* tween() const { return tween_; }

  // Stores the owner.
  virtual void OnInit(Tween& owner) { tween_ = &owner; }
  // A run starts.
  virtual void Go() {}
  // Applies the state: transTime is the mode-mapped, eased normalised time, realTime the raw
  // clock over the duration (it keeps growing past 1 in a loop).
  virtual void Update(float /*transTime*/, float /*realTime*/) {}

 private:
  friend class Tween;  // lets go of its actions when it is destroyed
  Tween* tween_ = nullptr;
};

// An action type as it is named at run time (by the players and by scripts): its identity and
// its parameterless constructor.
struct ActionType {
  std::type_index type;
  std::shared_ptr<IAction> (*make)();

  template <class T>
  static const ActionType& Of() {
    static const ActionType type{typeid(T), []() -> std::shared_ptr<IAction> { return std::make_shared<T>(); }};
    return type;
  }
};

}  // namespace qv::UAnimation

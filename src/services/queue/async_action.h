// A small hand-made promise: code completes it later, optionally with a value, and others wait
// for it either from a routine (co_await a std::shared_ptr<AsyncAction>; the engine polls
// keepWaiting each frame) or through completion callbacks. It also carries the fields with which
// the task queue chains its tasks (next link, bind id, stored action). Main thread only.
#pragma once

#include <any>
#include <memory>
#include <vector>

#include "engine/core/routine.h"
#include "services/queue/callback.h"

namespace qv {

class AsyncAction : public engine::YieldInstruction {
 public:
  AsyncAction() = default;
  ~AsyncAction() override;
  // Not copyable: the adapters of OnCompleted(Callback<void(AsyncAction&)>) refer to this object.
  AsyncAction(const AsyncAction&) = delete;
  AsyncAction& operator=(const AsyncAction&) = delete;

  // Holds a waiting routine: not completed, waiting and not cancelled. A fresh operation does
  // not hold anyone until Wait() is called.
  bool keepWaiting() const override { return !_completed && _waiting && !_canceled; }

  void Wait() { _waiting = true; }
  void Pulse() { _waiting = false; }
  // Releases waiting routines; runs no callback and does not complete the operation.
  void Cancel() { _canceled = true; }
  bool canceled() const { return _canceled; }
  bool completed() const { return _completed; }

  const std::any& value() const { return _value; }
  void set_value(std::any value) { _value = std::move(value); }

  // Chain fields, used by the task queue.
  const std::shared_ptr<AsyncAction>& nextAction() const { return _nextAction; }
  void set_nextAction(std::shared_ptr<AsyncAction> next) { _nextAction = std::move(next); }
  int bindID() const { return _bindID; }
  void set_bindID(int id) { _bindID = id; }
  const qv::Action& action() const { return _action; }
  void set_action(qv::Action action) { _action = std::move(action); }

  // Runs the stored action, if any.
  void Action();
  // Runs the stored action of the next link, if both exist.
  void NextAction();

  // Subscribes a completion callback; when already completed it also runs at once. It stays
  // subscribed either way, so a later Complete runs it again. None is ignored.
  void OnCompleted(const qv::Action& onCompleted);
  // The same for a callback that takes this operation; it is held through an adapter, so
  // OffCompleted cannot remove it.
  void OnCompleted(const Callback<void(AsyncAction&)>& onComplete);
  // Before completion: removes the most recent subscription of `onCompleted`. After: nothing.
  void OffCompleted(const qv::Action& onCompleted);

  // Stores `value`, marks the operation completed and not waiting, then runs the callbacks in
  // subscription order. An exception from a callback stops the run and reaches the caller.
  void Complete(std::any value = {});

 private:
  bool _completed = false;
  bool _waiting = false;
  bool _canceled = false;
  std::shared_ptr<AsyncAction> _nextAction;
  int _bindID = 0;
  qv::Action _action;
  std::vector<qv::Action> _onCompleted;
  std::any _value;
};

}  // namespace qv

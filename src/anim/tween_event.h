// A one-shot timed event of a tween: a callback at a time of the tween's clock (seconds, not
// normalised). It fires at most once. Main thread only.
#pragma once

#include <cstdint>

#include "services/queue/callback.h"

namespace qv::UAnimation {

class TweenEvent {
 public:
  TweenEvent(float t, Action action) : _t(t), _action(std::move(action)) {}

  float time() const { return _t; }
  bool fired() const { return _fired; }

  // False when it fired before; else marks it fired, calls the action and answers true. The
  // action may change the list that holds this event: the event is not touched after the call.
  bool Invoke();
  void Reset() { _fired = false; }

 private:
  friend class Tween;
  float _t;
  Action _action;
  bool _fired = false;
  // The firing pass of the tween during which the event was added: it waits for a later pass.
  uint64_t addedInPass_ = 0;
};

}  // namespace qv::UAnimation

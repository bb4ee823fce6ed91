/*
 * Runs an event's callback at most once until it is Reset.
 */
#include "anim/tween_event.h"

namespace qv::UAnimation {

bool TweenEvent::Invoke() {
  if (_fired) return false;
  _fired = true;
  // Calls a local copy, since the action may free this event.
  if (const Action action = _action) action();
  return true;
}

}  // namespace qv::UAnimation

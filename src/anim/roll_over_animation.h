// A two-sided card that flips about the vertical axis: the visible side turns until it is
// edge-on, then the other side turns from edge-on to facing the viewer, each half taking half of
// the flip time. Sides are never hidden: at 90 degrees a side is edge-on. A new flip while one
// runs starts over, and the earlier flip's completion never comes. Main thread only.
#pragma once

#include <cstdint>

#include "anim/tween.h"
#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "services/queue/callback.h"

namespace qv::UAnimation {

class RollOverAnimation final : public engine::Behaviour {
 public:
  // Which side the card shows, or is turning to.
  bool IsFront() const { return _isFront; }
  bool isRolling() const { return _isRolling; }
  // Flips: not reversed turns the front away and the back in; reversed the other way. The
  // state changes at once; onComplete (when given) is called when the second half ends.
  // Nothing happens while a side is missing.
  void Play(bool isReverse = false);
  void Play(bool isReverse, Action onComplete);
  // Flips to the front when the card shows its back; otherwise nothing (onComplete not called).
  void RollToFront();
  void RollToFront(Action onComplete);
  // Flips to the back when the card shows its front; otherwise nothing.
  void RollToBack();
  void RollToBack(Action onComplete);

  // Designer data: the two sides and the seconds of a whole flip.
  engine::Ref<engine::GameObject> _objFront;
  engine::Ref<engine::GameObject> _objBack;
  float _rollTime = 0.6f;

 private:
  Tween* Half(engine::GameObject& side, engine::Vector3 toEuler, Action onDone);

  bool _isRolling = false;
  bool _isFront = true;
  engine::Ref<Tween> _curTween;
  uint64_t flip_ = 0;  // the flip under way: callbacks of earlier flips do nothing
};

}  // namespace qv::UAnimation

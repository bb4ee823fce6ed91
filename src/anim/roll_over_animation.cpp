/*
 * Runs a card flip as two chained rotation tweens, the second started from the completion of the
 * first. The roll calls all end in the two-argument Play, which poses both sides and sets the
 * state before the first tween starts. _curTween holds the half in progress, and flip_ tells a
 * callback whether its flip is still the latest.
 */
#include "anim/roll_over_animation.h"

#include "anim/tween_ext.h"

namespace qv::UAnimation {

void RollOverAnimation::Play(bool isReverse) { Play(isReverse, nullptr); }

void RollOverAnimation::Play(bool isReverse, Action onComplete) {
  engine::GameObject* front = _objFront.get();
  engine::GameObject* back = _objBack.get();
  if (front == nullptr || back == nullptr) return;
  if (Tween* running = _curTween.get()) running->Destroy();
  // Each callback captures this number and compares it when it fires: if flip 3 starts while flip
  // 2 runs, a callback of flip 2 sees 3 and stops there.
  const uint64_t flip = ++flip_;
  engine::GameObject& leaving = isReverse ? *back : *front;
  engine::GameObject& arriving = isReverse ? *front : *back;
  leaving.transform()->set_localEulerAngles({0, 0, 0});
  arriving.transform()->set_localEulerAngles({0, 90, 0});
  _isRolling = true;
  _isFront = isReverse;

  engine::Ref<RollOverAnimation> self(this);
  engine::Ref<engine::GameObject> arrivingRef(&arriving);
  _curTween = Half(leaving, {0, 90, 0}, [self, flip, arrivingRef, onComplete] {
    RollOverAnimation* card = self.get();
    engine::GameObject* side = arrivingRef.get();
    if (card == nullptr || card->flip_ != flip || side == nullptr) return;
    side->transform()->set_localEulerAngles({0, 90, 0});
    card->_curTween = card->Half(*side, {0, 0, 0}, [self, flip, onComplete] {
      RollOverAnimation* done = self.get();
      if (done == nullptr || done->flip_ != flip) return;
      // The state is settled before onComplete runs, so a callback that starts another flip keeps
      // the _isRolling and _curTween that flip has set.
      done->_isRolling = false;
      done->_curTween = nullptr;
      if (onComplete) onComplete();
    });
  });
}

Tween* RollOverAnimation::Half(engine::GameObject& side, engine::Vector3 toEuler, Action onDone) {
  Tween* tween = Tween::Make(&side);
  TweenExt::RotateTo(*tween, toEuler).Duration(_rollTime * 0.5f).Go(std::move(onDone));
  return tween;
}

void RollOverAnimation::RollToFront() { RollToFront(nullptr); }

void RollOverAnimation::RollToFront(Action onComplete) {
  if (!_isFront) Play(true, std::move(onComplete));
}

void RollOverAnimation::RollToBack() { RollToBack(nullptr); }

void RollOverAnimation::RollToBack(Action onComplete) {
  if (_isFront) Play(false, std::move(onComplete));
}

}  // namespace qv::UAnimation

/*
 * Moves an object along a line by computing its position from elapsed game time each frame, so the
 * duration does not depend on the frame rate. ExecMove closes any earlier move and starts the Move
 * routine, which places object and follower through SetPosition and finishes in EndMove.
 */
#include "designer/move_excuter.h"

#include "engine/core/facades.h"
#include "engine/core/gameobject.h"

namespace qv {

int64_t MoveExcuter::NowMilliseconds() { return static_cast<int64_t>(engine::Time::time() * 1000); }

void MoveExcuter::ExecMove(engine::Vector3 startPos, engine::Vector3 endPos, int moveTime, engine::Transform* follwer) {
  if (_moveCoroutine.valid()) {
    if (_isMoving) {
      // Lowered before the callback, so an ExecMove made from it does not report this move twice.
      _isMoving = false;
      if (onMoveEnd) onMoveEnd();
    }
    StopCoroutine(_moveCoroutine);
    _moveCoroutine = {};
  }
  _followerTransform = follwer;
  if (follwer != nullptr) _followerPosDiff = follwer->localPosition - transform()->localPosition;
  MoveTime = moveTime;
  _isMoving = true;
  _moveStartTime = NowMilliseconds();
  _moveCoroutine = StartCoroutine(Move(startPos, endPos));
}

engine::Routine MoveExcuter::Move(engine::Vector3 startPos, engine::Vector3 endPos) {
  const double speed = _moveSpeedScale;
  while (true) {
    const double elapsed = (engine::Time::time() * 1000 - static_cast<double>(_moveStartTime)) * speed;
    // A duration of zero or less leaves here before the division. With MoveTime 500 and speed 2,
    // 100 ms give elapsed 200 and part 0.4.
    if (!(MoveTime > elapsed)) break;
    const auto part = static_cast<float>(elapsed / MoveTime);
    engine::Vector3 position = startPos + (endPos - startPos) * part;
    // z stays at the start's value until the final placement at endPos.
    position.z = startPos.z;
    SetPosition(position);
    co_await engine::NextFrame{};
  }
  SetPosition(endPos);
  EndMove();
}

void MoveExcuter::EndMove() {
  _isMoving = false;
  _moveCoroutine = {};
  if (onMoveEnd) onMoveEnd();
}

void MoveExcuter::SetPosition(engine::Vector3 movePos) {
  transform()->localPosition = movePos;
  if (engine::Transform* follower = _followerTransform.get())
    follower->localPosition = {movePos.x + _followerPosDiff.x, movePos.y + _followerPosDiff.y, 0};
}

}  // namespace qv

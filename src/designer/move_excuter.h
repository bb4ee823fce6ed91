// Moves its object in a straight line between two local positions over a number of
// milliseconds of game time (scaled by the game's time scale and by a speed factor read when
// the move starts), optionally dragging a follower object along at its starting offset, and
// reports the end of each move - an interrupted move counts as ended. The move advances once
// a frame in a routine. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "services/queue/callback.h"

namespace qv {

class MoveExcuter : public engine::Behaviour {
 public:
  // Ends a move under way (reporting it), then moves from `startPos` to `endPos` in `moveTime`
  // milliseconds; the follower, when given, keeps its x and y offset and sits at z 0.
  void ExecMove(engine::Vector3 startPos, engine::Vector3 endPos, int moveTime, engine::Transform* follwer = nullptr);
  // Places the object and its follower.
  void SetPosition(engine::Vector3 movePos);

  int MoveTime = 0;
  int MoveSpeedScale() const { return _moveSpeedScale; }
  void set_MoveSpeedScale(int scale) { _moveSpeedScale = scale; }
  bool IsMoving() const { return _isMoving; }

  // Called when a move ends or is interrupted.
  Action onMoveEnd;

  void OnDestroy() override { onMoveEnd = nullptr; }

 private:
  // Game time in whole milliseconds; 64 bits, so that long sessions never wrap.
  static int64_t NowMilliseconds();
  engine::Routine Move(engine::Vector3 startPos, engine::Vector3 endPos);
  void EndMove();

  int _moveSpeedScale = 1;
  engine::Routine _moveCoroutine;
  int64_t _moveStartTime = 0;
  engine::Ref<engine::Transform> _followerTransform;
  engine::Vector3 _followerPosDiff;
  bool _isMoving = false;
};

}  // namespace qv

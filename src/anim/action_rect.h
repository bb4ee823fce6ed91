// Actions on the object's rectangle transform: its anchored position (AnchorTo, explicit
// positions mapped by the tween's coordinate matrix while it is on) and its size delta
// (RectTransformSize, clamped to the run's range, optionally one axis only). On an object
// without a rectangle transform they do nothing. Main thread only.
#pragma once

#include "anim/tween_action.h"
#include "engine/core/math.h"
#include "engine/core/matrix4x4.h"

namespace qv::UAnimation {

class AnchorTo final : public IAction {
 public:
  AnchorTo& From(engine::Vector2 fromPos);
  AnchorTo& To(engine::Vector2 targetPos);

  // The parent's world-to-local matrix, identity without a parent.
  engine::Matrix4x4 worldToLocalMatrix() const;
  // Step 1 of Go: the start position.
  void CalculateFromPosition();

  void Go() override;
  void Update(float transTime, float realTime) override;

 private:
  engine::Vector2 _fromPos;
  engine::Vector2 _toPos;
  bool _fromCurrent = true;
};

class RectTransformSize final : public IAction {
 public:
  // Which axis keeps its start size: Height keeps the height, Width the width.
  enum class Restriction { None = 0, Height = 1, Width = 2 };

  void To(engine::Vector2 sizeDelta) { _toSize = sizeDelta; }
  void SetResctriction(Restriction mode) { _restriction = mode; }

  void Go() override;
  void Update(float transTime, float realTime) override;

 private:
  engine::Vector2 _fromSize;
  engine::Vector2 _toSize;
  Restriction _restriction = Restriction::None;
};

}  // namespace qv::UAnimation

// Actions on the object's local position: to a point (MoveTo), by a delta (Move), around a
// circle (Circle) and along a function of the eased time (PathTo). Explicit positions of MoveTo
// and the delta of Move are mapped by the tween's coordinate matrix while it is on. Main thread
// only.
#pragma once

#include "anim/tween.h"
#include "anim/tween_action.h"
#include "engine/core/gameobject.h"
#include "engine/core/math.h"
#include "engine/core/matrix4x4.h"
#include "services/queue/callback.h"

namespace qv::UAnimation {

class MoveTo final : public IAction {
 public:
  // The start: an explicit position, or an object whose world position is read at Go (either
  // stops the start from being the current position). By default the run starts where the
  // object is at Go.
  MoveTo& From(engine::Vector3 fromPos);
  MoveTo& FromObject(engine::Transform* transform);
  MoveTo& To(engine::Vector3 targetPos);
  MoveTo& ToObject(engine::Transform* transform);
  // The target or start with one coordinate given and the others the current local ones.
  MoveTo& ToX(float x);
  MoveTo& ToY(float y);
  MoveTo& FromX(float x);
  MoveTo& FromY(float y);
  // 1: y follows the raw clock while x and z are eased; 2: x follows the raw clock; anything
  // else (after truncation) is 0, all eased.
  MoveTo& EaseOnly(float value);

  // The parent's world-to-local matrix, identity without a parent.
  engine::Matrix4x4 worldToLocalMatrix() const;
  // Step 1 of Go: the start position.
  void CalculateFromPosition();

  void Go() override;
  void Update(float transTime, float realTime) override;

 private:
  engine::Transform& Target() const { return *tween()->transform(); }

  engine::Vector3 _fromPos;
  engine::Vector3 _toPos;
  bool _fromCurrent = true;
  int _onlyEaseXorY = 0;
  engine::Ref<engine::Transform> _toObject;
  engine::Ref<engine::Transform> _fromObject;
};

class Move final : public IAction {
 public:
  // Moves by `delta` from wherever the object is at Go.
  Tween& To(engine::Vector3 delta);

  void Go() override;
  void Update(float transTime, float realTime) override;

 private:
  engine::Vector3 _delta;
  engine::Vector3 _fromPos;
  engine::Vector3 _toPos;
};

// One turn of a circle in the parent's x-y plane by default (radius 100 about the origin); z is 0.
class Circle final : public IAction {
 public:
  Circle& SetCenter(engine::Vector2 center);
  Circle& SetRadius(float radius);
  // Degrees.
  Circle& From(float fromDegree);
  Circle& To(float to);

  void Update(float transTime, float realTime) override;

 private:
  engine::Vector2 _center;
  float _radius = 100;
  float _fromDegree = 0;
  float _toDegree = 360;
};

// Local position = anchor + f(eased time); without a function nothing moves.
class PathTo final : public IAction {
 public:
  using PathFunction = Callback<engine::Vector3(float)>;

  PathTo& SetPathFunc(PathFunction f);
  void SetAnchor(engine::Vector3 anchor) { _anchor = anchor; }

  void Go() override {}
  void Update(float transTime, float realTime) override;

 private:
  PathFunction _pathFunc;
  engine::Vector3 _anchor;
};

}  // namespace qv::UAnimation

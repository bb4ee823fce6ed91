/*
 * Moves the tween's object by writing its local position: along a line between two points, by a
 * delta, around a circle or along a caller's function. Setters record the request; for MoveTo and
 * Move, Go then turns it into fixed local end points, so it must run before the first Update.
 * Update only interpolates between those and writes the result.
 */
#include "anim/action_position.h"

#include <cmath>

#include "anim/lerp.h"

namespace qv::UAnimation {

// --- MoveTo --------------------------------------------------------------------------------------

MoveTo& MoveTo::From(engine::Vector3 fromPos) {
  _fromPos = fromPos;
  _fromCurrent = false;
  return *this;
}

MoveTo& MoveTo::FromObject(engine::Transform* transform) {
  _fromObject = transform;
  _fromCurrent = false;
  return *this;
}

MoveTo& MoveTo::To(engine::Vector3 targetPos) {
  _toPos = targetPos;
  return *this;
}

MoveTo& MoveTo::ToObject(engine::Transform* transform) {
  _toObject = transform;
  return *this;
}

// The other two coordinates are taken from the target's position at the time of this call, not
// when the run starts.
MoveTo& MoveTo::ToX(float x) {
  const engine::Vector3 p = Target().localPosition;
  _toPos = {x, p.y, p.z};
  return *this;
}

MoveTo& MoveTo::ToY(float y) {
  const engine::Vector3 p = Target().localPosition;
  _toPos = {p.x, y, p.z};
  return *this;
}

MoveTo& MoveTo::FromX(float x) {
  const engine::Vector3 p = Target().localPosition;
  _fromPos = {x, p.y, p.z};
  return *this;
}

MoveTo& MoveTo::FromY(float y) {
  const engine::Vector3 p = Target().localPosition;
  _fromPos = {p.x, y, p.z};
  return *this;
}

// The range is tested before the cast because converting an out-of-range float to int is
// undefined. For example, 2.9 gives 2, while -0.5 and 3 give 0.
MoveTo& MoveTo::EaseOnly(float value) {
  // Truncated towards zero; out of range (and not a number) is 0.
  _onlyEaseXorY = value > -1 && value < 3 ? static_cast<int>(value) : 0;
  return *this;
}

// Without a parent, local and world space coincide, hence the identity.
engine::Matrix4x4 MoveTo::worldToLocalMatrix() const {
  engine::Transform* parent = Target().parent();
  return parent != nullptr ? parent->worldToLocalMatrix() : engine::Matrix4x4::identity();
}

// The first source that applies wins: the current position, then an object, then the stored point.
// Only the stored point goes through the tween's matrix, since the other two already end up in the
// parent's space.
void MoveTo::CalculateFromPosition() {
  if (_fromCurrent) {
    _fromPos = Target().localPosition;
  } else if (engine::Transform* from = _fromObject.get()) {
    _fromPos = worldToLocalMatrix().MultiplyPoint3x4(from->position());
  } else if (tween()->enableMatrix()) {
    _fromPos = tween()->matrix().MultiplyPoint3x4(_fromPos);
  }
}

void MoveTo::Go() {
  CalculateFromPosition();
  if (engine::Transform* to = _toObject.get()) {
    // The object's position is sampled once here; if it moves during the run, the end point does
    // not follow.
    _toPos = worldToLocalMatrix().MultiplyPoint3x4(to->position());
  } else if (tween()->enableMatrix()) {
    _toPos = tween()->matrix().MultiplyPoint3x4(_toPos);
  }
}

void MoveTo::Update(float transTime, float realTime) {
  engine::Vector3 p = engine::Vector3::Lerp(_fromPos, _toPos, transTime);
  // With 1, y follows realTime and x keeps transTime; 2 swaps the roles. Going from (0, 0) to
  // (100, 100) with transTime 0.25 and realTime 0.5, mode 1 gives (25, 50).
  if (_onlyEaseXorY == 1) {
    p.y = Lerp(_fromPos.y, _toPos.y, realTime);
  } else if (_onlyEaseXorY == 2) {
    p.x = Lerp(_fromPos.x, _toPos.x, realTime);
  }
  Target().localPosition = p;
}

// --- Move ----------------------------------------------------------------------------------------

Tween& Move::To(engine::Vector3 delta) {
  _delta = delta;
  return *tween();
}

void Move::Go() {
  // A delta is a direction, not a point, so it is transformed as a vector and takes no translation
  // from the matrix.
  if (tween()->enableMatrix()) _delta = tween()->matrix().MultiplyVector(_delta);
  _fromPos = tween()->transform()->localPosition;
  _toPos = _fromPos + _delta;
}

void Move::Update(float transTime, float) {
  tween()->transform()->localPosition = engine::Vector3::Lerp(_fromPos, _toPos, transTime);
}

// --- Circle --------------------------------------------------------------------------------------

Circle& Circle::SetCenter(engine::Vector2 center) {
  _center = center;
  return *this;
}

Circle& Circle::SetRadius(float radius) {
  _radius = radius;
  return *this;
}

Circle& Circle::From(float fromDegree) {
  _fromDegree = fromDegree;
  return *this;
}

Circle& Circle::To(float to) {
  _toDegree = to;
  return *this;
}

// Degrees become radians before interpolating; 0 lies on the +x side and 90 on +y. With centre (0,
// 0), radius 10 and a run from 0 to 90, transTime 0.5 gives about (7.07, 7.07). z is set to 0.
void Circle::Update(float transTime, float) {
  constexpr float kRadiansPerDegree = 0.017453292f;
  const float a = Lerp(_fromDegree * kRadiansPerDegree, _toDegree * kRadiansPerDegree, transTime);
  tween()->transform()->localPosition = {_center.x + _radius * std::cos(a), _center.y + _radius * std::sin(a), 0};
}

// --- PathTo --------------------------------------------------------------------------------------

PathTo& PathTo::SetPathFunc(PathFunction f) {
  _pathFunc = std::move(f);
  return *this;
}

void PathTo::Update(float transTime, float) {
  if (!_pathFunc) return;
  const PathFunction path = _pathFunc;  // a script's function may replace itself while it runs
  const engine::Vector3 offset = path(transTime);
  // The owner is fetched after the path function has run, and the write is skipped if there is
  // none by then.
  if (Tween* owner = tween()) owner->transform()->localPosition = _anchor + offset;
}

}  // namespace qv::UAnimation

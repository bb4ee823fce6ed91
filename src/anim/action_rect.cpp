/*
 * Reads the start of a rectangle run at Go and writes the interpolated value at each Update. Go
 * has to come before Update, since it reads the current start and maps explicit positions in
 * place. The rectangle transform is fetched anew in each call, not stored.
 */
#include "anim/action_rect.h"

#include "anim/lerp.h"
#include "anim/tween.h"

namespace qv::UAnimation {

namespace {

// The point is lifted to z = 0, and the z the matrix gives is dropped.
engine::Vector2 MapPoint(const engine::Matrix4x4& m, engine::Vector2 p) {
  const engine::Vector3 mapped = m.MultiplyPoint3x4({p.x, p.y, 0});
  return {mapped.x, mapped.y};
}

}  // namespace

AnchorTo& AnchorTo::From(engine::Vector2 fromPos) {
  _fromPos = fromPos;
  _fromCurrent = false;
  return *this;
}

AnchorTo& AnchorTo::To(engine::Vector2 targetPos) {
  _toPos = targetPos;
  return *this;
}

engine::Matrix4x4 AnchorTo::worldToLocalMatrix() const {
  engine::Transform* parent = tween()->transform()->parent();
  return parent != nullptr ? parent->worldToLocalMatrix() : engine::Matrix4x4::identity();
}

void AnchorTo::CalculateFromPosition() {
  Tween& owner = *tween();
  if (_fromCurrent) {
    // Taken as read, without the matrix, which applies only to explicit positions.
    if (engine::RectTransform* rect = owner.rectTransform()) _fromPos = rect->anchoredPosition();
  } else if (owner.enableMatrix()) {
    _fromPos = MapPoint(owner.matrix(), _fromPos);
  }
}

void AnchorTo::Go() {
  CalculateFromPosition();
  if (tween()->enableMatrix()) _toPos = MapPoint(tween()->matrix(), _toPos);
}

void AnchorTo::Update(float transTime, float) {
  if (engine::RectTransform* rect = tween()->rectTransform())
    rect->set_anchoredPosition(engine::Vector2::Lerp(_fromPos, _toPos, transTime));
}

void RectTransformSize::Go() {
  if (engine::RectTransform* rect = tween()->rectTransform()) _fromSize = rect->sizeDelta();
}

void RectTransformSize::Update(float transTime, float) {
  engine::RectTransform* rect = tween()->rectTransform();
  if (rect == nullptr) return;
  engine::Vector2 s{ClampedLerp(_fromSize.x, _toSize.x, transTime), ClampedLerp(_fromSize.y, _toSize.y, transTime)};
  // The kept axis is written back at its size from Go: with Height, 100x50 towards 200x80 at 0.5
  // gives 150x50.
  if (_restriction == Restriction::Height) s.y = _fromSize.y;
  if (_restriction == Restriction::Width) s.x = _fromSize.x;
  rect->set_sizeDelta(s);
}

}  // namespace qv::UAnimation

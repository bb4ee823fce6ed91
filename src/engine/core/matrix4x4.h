// A 4x4 matrix of floats for placements and projections: column vectors, so that a point p
// maps to M * p and (A * B) * p = A * (B * p). Plain value, any thread.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct Matrix4x4 {
  // m[row][column]
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  // Translation, then rotation, then scale applied to a point: T * R * S.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 t) { return TRS(t, {}, {1, 1, 1}); }
  static Matrix4x4 Scale(Vector3 s) { return TRS({}, {}, s); }
  // The projection of an orthographic camera into clip space (-1..1 on each axis).
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // The projection of a perspective camera looking down -z; fov in degrees, vertical.
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
  Vector4 operator*(Vector4 v) const;

  // A point through the whole matrix, divided by w (projections).
  Vector3 MultiplyPoint(Vector3 p) const;
  // A point through the affine part only (placements).
  Vector3 MultiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
  // A direction: rotation and scale, no translation.
  Vector3 MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  // The inverse; a singular matrix gives all zeros.
  Matrix4x4 inverse() const;
  bool finite() const;
};

}  // namespace engine

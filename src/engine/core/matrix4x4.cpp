/*
 * Builds and combines 4x4 matrices for column vectors: entries are m[row][column], and the
 * translation sits in the last column. TRS places an object, Ortho and Perspective project a view
 * that looks along negative z, and the product chains such steps with the rightmost applied first.
 * MultiplyPoint carries a point through the result, including the perspective divide, and inverse
 * undoes it.
 */
#include "engine/core/matrix4x4.h"

#include <cmath>

namespace engine {

// Scales first, then rotates, then translates: each column of the rotation is multiplied by the
// scale of its own axis. The rotation formula expects q to have unit length.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion q, Vector3 scale) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 r;
  r.m[0][0] = (1 - 2 * (yy + zz)) * scale.x;
  r.m[0][1] = 2 * (xy - wz) * scale.y;
  r.m[0][2] = 2 * (xz + wy) * scale.z;
  r.m[1][0] = 2 * (xy + wz) * scale.x;
  r.m[1][1] = (1 - 2 * (xx + zz)) * scale.y;
  r.m[1][2] = 2 * (yz - wx) * scale.z;
  r.m[2][0] = 2 * (xz - wy) * scale.x;
  r.m[2][1] = 2 * (yz + wx) * scale.y;
  r.m[2][2] = (1 - 2 * (xx + yy)) * scale.z;
  r.m[0][3] = position.x;
  r.m[1][3] = position.y;
  r.m[2][3] = position.z;
  return r;
}

// Maps the box to -1..1 on each axis, with z = -zNear going to -1 and z = -zFar to 1. Opposite
// bounds must differ, since their differences are divisors.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 r;
  r.m[0][0] = 2 / (right - left);
  r.m[1][1] = 2 / (top - bottom);
  r.m[2][2] = -2 / (zFar - zNear);
  r.m[0][3] = -(right + left) / (right - left);
  r.m[1][3] = -(top + bottom) / (top - bottom);
  r.m[2][3] = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
  // Dividing by 360 halves the vertical angle and converts it to radians in one step; 90 degrees
  // gives f = 1.
  const float f = 1.0f / std::tan(fovDegrees * 3.14159265358979f / 360.0f);
  Matrix4x4 r;
  r.m[0][0] = f / aspect;
  r.m[1][1] = f;
  r.m[2][2] = (zFar + zNear) / (zNear - zFar);
  r.m[2][3] = 2 * zFar * zNear / (zNear - zFar);
  // This row makes w equal to -z, so the later divide shrinks distant points. With zNear 1 and
  // zFar 3, z = -3 gives 3 / 3 = 1 and z = -1 gives -1 / 1 = -1.
  r.m[3][2] = -1;
  r.m[3][3] = 0;
  return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3] * v.w,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3] * v.w,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3] * v.w,
          m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 h = *this * Vector4{p.x, p.y, p.z, 1};
  // A w of zero is taken as 1, which returns the undivided coordinates instead of infinities or
  // NaN.
  const float w = h.w == 0 ? 1.f : h.w;
  return {h.x / w, h.y / w, h.z / w};
}

Matrix4x4 Matrix4x4::inverse() const {
  // Cofactor expansion over 2x2 sub-determinants.
  const float* a = &m[0][0];
  // The s terms come from the upper two rows and the c terms from the lower two; a[4 * row +
  // column] is the flat index. Each product in the determinant pairs an s with the c of the two
  // remaining columns.
  float s0 = a[0] * a[5] - a[4] * a[1], s1 = a[0] * a[6] - a[4] * a[2], s2 = a[0] * a[7] - a[4] * a[3];
  float s3 = a[1] * a[6] - a[5] * a[2], s4 = a[1] * a[7] - a[5] * a[3], s5 = a[2] * a[7] - a[6] * a[3];
  float c5 = a[10] * a[15] - a[14] * a[11], c4 = a[9] * a[15] - a[13] * a[11], c3 = a[9] * a[14] - a[13] * a[10];
  float c2 = a[8] * a[15] - a[12] * a[11], c1 = a[8] * a[14] - a[12] * a[10], c0 = a[8] * a[13] - a[12] * a[9];
  const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  Matrix4x4 r;
  // A singular or non-finite matrix yields all zeros. That result passes finite(), so a caller
  // cannot detect the failure that way.
  if (det == 0 || !std::isfinite(det)) {
    for (auto& row : r.m)
      for (float& v : row) v = 0;
    return r;
  }
  const float inv = 1.0f / det;
  float* b = &r.m[0][0];
  // For a diagonal of 2, 2, 2, 1, s0 is 4, c5 is 2 and the determinant is 8, so b[0] is 2 * 2 / 8
  // = 0.5.
  b[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * inv;
  b[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * inv;
  b[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * inv;
  b[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * inv;
  b[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * inv;
  b[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * inv;
  b[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * inv;
  b[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * inv;
  b[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * inv;
  b[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * inv;
  b[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * inv;
  b[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * inv;
  b[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * inv;
  b[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * inv;
  b[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * inv;
  b[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * inv;
  return r;
}

bool Matrix4x4::finite() const {
  for (const auto& row : m)
    for (float v : row)
      if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace engine

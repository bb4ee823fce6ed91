// Small value types of the engine: vectors, rotations and colours.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
  friend bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
  float magnitude() const { return std::sqrt(x * x + y * y); }
  bool finite() const { return std::isfinite(x) && std::isfinite(y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // a + (b - a) t, t not clamped.
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  bool finite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  friend bool operator==(Vector4 a, Vector4 b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  static Quaternion identity() { return {}; }
  // Rotation by Euler angles in degrees, applied z, then x, then y.
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  // The Euler angles in degrees that Euler() turns back into this rotation, each in [0, 360).
  Vector3 eulerAngles() const;
  Quaternion inverse() const { return {-x, -y, -z, w}; }
  friend Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  friend Vector3 operator*(Quaternion q, Vector3 v);
  friend bool operator==(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(Color p, Color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }
  friend Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
  static Color Lerp(Color p, Color q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  }
  static Color white() { return {1, 1, 1, 1}; }
  static Color clear() { return {0, 0, 0, 0}; }
};

// A colour of four bytes, as meshes store it.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(Color32 p, Color32 q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }
  // Channels clamped to [0, 1] and rounded; NaN becomes 0.
  static Color32 From(Color c) {
    auto byte = [](float v) {
      return static_cast<uint8_t>(v >= 1.f ? 255 : v > 0.f ? static_cast<int>(v * 255.f + 0.5f) : 0);
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  }
  Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

// One step of a critically damped spring from `current` toward `target` over `deltaTime`
// seconds: from rest it settles in about `smoothTime` seconds and never overshoots. `velocity`
// (units per second) carries the motion from step to step. Measured from the target, the spring
// follows x(t) = (x0 + (v0 + w x0) t) e^(-w t) with w = 2 / smoothTime, the distance x0 first
// limited to maxSpeed * smoothTime; a fast approach that would pass the target stops on it.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  if (!(deltaTime > 0)) return current;
  smoothTime = std::max(1e-4f, smoothTime);
  const float w = 2.f / smoothTime;
  const float maxDistance = maxSpeed * smoothTime;
  const float x0 = std::clamp(current - target, -maxDistance, maxDistance);
  const float decay = std::exp(-w * deltaTime);
  const float k = velocity + w * x0;
  const float x = (x0 + k * deltaTime) * decay;
  velocity = (velocity - w * k * deltaTime) * decay;
  float out = current + (x - x0);
  if ((current - target) * (out - target) < 0) {
    out = target;
    velocity = 0;
  }
  return out;
}

inline Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  constexpr float kHalfRad = 3.14159265358979f / 360.0f;
  float cx = std::cos(xDeg * kHalfRad), sx = std::sin(xDeg * kHalfRad);
  float cy = std::cos(yDeg * kHalfRad), sy = std::sin(yDeg * kHalfRad);
  float cz = std::cos(zDeg * kHalfRad), sz = std::sin(zDeg * kHalfRad);
  Quaternion qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
  return qy * qx * qz;
}

inline Vector3 Quaternion::eulerAngles() const {
  // Euler(x, y, z) is Ry * Rx * Rz: sin(x) is -m12, y and z come from the rest of the matrix.
  constexpr float kDeg = 57.29577951308232f;
  const float m12 = 2 * (y * z - w * x);
  const float sx = std::clamp(-m12, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sx) < 0.9999999f) {
    ex = std::asin(sx);
    ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
    ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
  } else {  // x at +-90 degrees: y and z turn about one axis; put it all in y
    ex = std::asin(sx);
    ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
    ez = 0;
  }
  auto wrap = [](float radians) {
    float d = std::fmod(radians * kDeg, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

inline Vector3 operator*(Quaternion q, Vector3 v) {
  // v' = v + 2w(u x v) + 2u x (u x v), u = (x, y, z)
  Vector3 u{q.x, q.y, q.z};
  auto cross = [](Vector3 a, Vector3 b) {
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  Vector3 t = cross(u, v) * 2.0f;
  return v + t * q.w + cross(u, t);
}

}  // namespace engine

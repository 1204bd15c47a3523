/** @file Small vector, colour, quaternion and matrix types shared by the engine and the logic. */
#pragma once

#include <array>
#include <cmath>
#include <string>

namespace quillon::engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  [[nodiscard]] float magnitude() const { return std::sqrt(sqrMagnitude()); }
  [[nodiscard]] static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  [[nodiscard]] static constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  [[nodiscard]] static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  [[nodiscard]] Vec3 normalized() const {
    float m = magnitude();
    return m > 1e-12f ? *this / m : Vec3{};
  }
  /** Moves `current` towards `target` by at most `maxDelta`, never overshooting. */
  [[nodiscard]] static Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float dist = d.magnitude();
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
  }
  [[nodiscard]] static float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
  /** "(x, y, z)" with two decimals, as the game's log lines show positions. */
  [[nodiscard]] std::string toString() const;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color rgb(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
  }
};

/** Rotation as a unit quaternion. Euler angles are in degrees and applied z, then x, then y. */
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  [[nodiscard]] static Quat euler(Vec3 degrees);
  [[nodiscard]] static Quat axisAngle(Vec3 axis, float degrees);
  [[nodiscard]] Quat operator*(const Quat& o) const;
  [[nodiscard]] Vec3 rotate(Vec3 v) const;
  [[nodiscard]] Quat inverse() const { return {-x, -y, -z, w}; }
  /** Euler angles in degrees, each in [0, 360), the inverse of `euler`. */
  [[nodiscard]] Vec3 toEuler() const;
};

/** Column-major 4x4 matrix (OpenGL layout). */
struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  [[nodiscard]] static Mat4 identity() { return {}; }
  [[nodiscard]] static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  [[nodiscard]] static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
  [[nodiscard]] static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
  [[nodiscard]] Mat4 operator*(const Mat4& o) const;
  [[nodiscard]] Vec3 transformPoint(Vec3 p) const;
  [[nodiscard]] Vec3 transformVector(Vec3 v) const;
  /** Inverse of an affine matrix (rotation, scale and translation). */
  [[nodiscard]] Mat4 affineInverse() const;
  float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  [[nodiscard]] float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
};

constexpr float kDeg2Rad = 0.017453292519943295f;

}  // namespace quillon::engine

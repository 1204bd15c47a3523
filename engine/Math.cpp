/** @file Quaternion and matrix arithmetic. */
#include "engine/Math.hpp"

#include <cstdio>

namespace quillon::engine {

// Implements the rotation and matrix arithmetic behind placing objects and projecting them.
// Quaternions are built from axis and angle, combined by multiplication and turned into matrix
// columns by `trs`. Matrices act on column vectors, so in a product the right operand applies
// first.
std::string Vec3::toString() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(x), static_cast<double>(y),
                static_cast<double>(z));
  return buf;
}

Quat Quat::axisAngle(Vec3 axis, float degrees) {
  Vec3 a = axis.normalized();
  // Quaternions use half the angle: 90 degrees about y gives roughly (0, 0.707, 0, 0.707).
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::euler(Vec3 d) {
  // z first, then x, then y: q = qy * qx * qz.
  return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  // This shortcut for q * v * inverse(q) holds only for a unit quaternion.
  Vec3 t = Vec3::cross(u, v) * 2.0f;
  return v + t * w + Vec3::cross(u, t);
}

namespace {
float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Values a rounding error below a full turn become 0, so -0.0001 does not show as 359.9999.
  if (r >= 359.9995f) r = 0.0f;
  return r;
}
}  // namespace

Vec3 Quat::toEuler() const {
  // Rotation matrix entries of q = qy * qx * qz.
  float m12 = 2 * (y * z - w * x);  // row 1, col 2
  float sx = -m12;
  // Rounding can push the sine slightly past 1, where `asin` would return NaN.
  sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
  float ex = std::asin(sx);
  float ey, ez;
  // Near an x angle of 90 or 270 degrees, the four entries used here all approach zero and no
  // longer fix y and z.
  if (std::fabs(sx) < 0.9999f) {
    float m02 = 2 * (x * z + w * y);
    float m22 = 1 - 2 * (x * x + y * y);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // At the poles z and y turn about the same axis: fold z into y.
    float m00 = 1 - 2 * (y * y + z * z);
    float m20 = 2 * (x * z - w * y);
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  return {wrap360(ex / kDeg2Rad), wrap360(ey / kDeg2Rad), wrap360(ez / kDeg2Rad)};
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  Vec3 cx = q.rotate({1, 0, 0}) * s.x;
  Vec3 cy = q.rotate({0, 1, 0}) * s.y;
  Vec3 cz = q.rotate({0, 0, 1}) * s.z;
  // Each group of four is a column, so the translation sits at indices 12 to 14.
  r.m = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, t.x, t.y, t.z, 1};
  return r;
}

Mat4 Mat4::perspective(float fovY, float aspect, float n, float f) {
  Mat4 r;
  float t = 1.0f / std::tan(fovY * kDeg2Rad * 0.5f);
  // The -1 puts -z into w, so the view looks down negative z; after the divide, z = -n maps to -1
  // and z = -f to 1.
  r.m = {t / aspect, 0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, 2 * f * n / (n - f), 0};
  return r;
}

Mat4 Mat4::orthographic(float l, float rt, float b, float t, float n, float f) {
  Mat4 r;
  r.m = {2 / (rt - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0,
         -(rt + l) / (rt - l), -(t + b) / (t - b), -(f + n) / (f - n), 1};
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
      r.at(rr, c) = s;
    }
  return r;
}

// Ignores the bottom row and does no divide by w, so it suits affine matrices, not perspective
// ones.
Vec3 Mat4::transformPoint(Vec3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation, as directions have no position.
Vec3 Mat4::transformVector(Vec3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Mat4 Mat4::affineInverse() const {
  // Invert the upper 3x3 by cofactors, then the translation.
  float a = at(0, 0), b = at(0, 1), c = at(0, 2);
  float d = at(1, 0), e = at(1, 1), f = at(1, 2);
  float g = at(2, 0), h = at(2, 1), i = at(2, 2);
  // These first-row cofactors serve both the determinant and the first column of the inverse.
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  Mat4 r;
  // A matrix that cannot be inverted, such as one with a zero scale, yields the identity.
  if (std::fabs(det) < 1e-20f) return r;
  float inv = 1.0f / det;
  r.at(0, 0) = A * inv;
  r.at(0, 1) = -(b * i - c * h) * inv;
  r.at(0, 2) = (b * f - c * e) * inv;
  r.at(1, 0) = B * inv;
  r.at(1, 1) = (a * i - c * g) * inv;
  r.at(1, 2) = -(a * f - c * d) * inv;
  r.at(2, 0) = C * inv;
  r.at(2, 1) = -(a * h - b * g) * inv;
  r.at(2, 2) = (a * e - b * d) * inv;
  Vec3 t{at(0, 3), at(1, 3), at(2, 3)};
  // The inverse offset is the old one passed through the inverted 3x3 and negated: scale 2 with
  // offset 5 gives -2.5.
  Vec3 it = r.transformVector(t);
  r.at(0, 3) = -it.x;
  r.at(1, 3) = -it.y;
  r.at(2, 3) = -it.z;
  return r;
}

}  // namespace quillon::engine

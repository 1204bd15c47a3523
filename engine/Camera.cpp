/** @file Camera matrices. */
#include "engine/Camera.hpp"

#include "engine/GameObject.hpp"

namespace quillon::engine {

Mat4 Camera::viewMatrix() const {
  // Our cameras look along +z; OpenGL's look along -z, so turn half way round y first.
  Quat q = transform().rotation() * Quat::axisAngle({0, 1, 0}, 180);
  return Mat4::trs(transform().position(), q, {1, 1, 1}).affineInverse();
}

Mat4 Camera::projectionMatrix(float aspect) const {
  if (orthographic) {
    float h = orthographicSize, w = orthographicSize * aspect;
    return Mat4::orthographic(-w, w, -h, h, nearClip, farClip);
  }
  return Mat4::perspective(fieldOfView, aspect, nearClip, farClip);
}

Vec3 Light::direction() const { return transform().forward(); }

}  // namespace quillon::engine

/** @file Camera matrices. */
#include "engine/Camera.hpp"

#include "engine/GameObject.hpp"

namespace quillon::engine {

Mat4 Camera::viewMatrix() const {
  // Our cameras look along +z with +x on the right of the picture, as the game lays out its
  // boards; OpenGL's look along -z. Mirroring z keeps world +x on the right (turning half way
  // round y instead would swap left and right and show every board mirrored).
  Mat4 mirror;
  mirror.at(2, 2) = -1;
  return mirror * Mat4::trs(transform().position(), transform().rotation(), {1, 1, 1}).affineInverse();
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

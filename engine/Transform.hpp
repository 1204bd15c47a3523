/** @file Position, rotation (Euler degrees), scale and parent of a scene object. */
#pragma once

#include <vector>

#include "engine/Math.hpp"

namespace quillon::engine {

class GameObject;

/**
 * Every GameObject has exactly one Transform. Local values are stored; world values are
 * derived through the parent chain. Rotation is kept as Euler angles in degrees, as the game
 * reads and writes them (z, then x, then y).
 */
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform();

  [[nodiscard]] GameObject& gameObject() const { return *owner_; }

  // World space.
  [[nodiscard]] Vec3 position() const;
  void setPosition(Vec3 world);
  [[nodiscard]] Vec3 eulerAngles() const;
  void setEulerAngles(Vec3 worldDegrees);
  [[nodiscard]] Quat rotation() const;
  [[nodiscard]] Vec3 lossyScale() const;
  [[nodiscard]] Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
  [[nodiscard]] Vec3 up() const { return rotation().rotate({0, 1, 0}); }
  [[nodiscard]] Vec3 right() const { return rotation().rotate({1, 0, 0}); }
  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

  // Local space (relative to the parent).
  [[nodiscard]] Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  [[nodiscard]] Vec3 localEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(Vec3 e) { localEuler_ = e; }
  [[nodiscard]] Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }

  [[nodiscard]] Mat4 localToWorld() const;
  [[nodiscard]] Mat4 worldToLocal() const { return localToWorld().affineInverse(); }

  /** Parent, or nullptr at the root. `keepWorld` keeps the world position as it was. */
  [[nodiscard]] Transform* parent() const { return parent_; }
  void setParent(Transform* parent, bool keepWorld = false);
  [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
  /** Child by object name, or nullptr (direct children only). */
  [[nodiscard]] Transform* find(const std::string& childName) const;
  [[nodiscard]] int siblingIndex() const;

 private:
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace quillon::engine

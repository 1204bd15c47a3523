/** @file World and local transforms through the parent chain. */
#include "engine/Transform.hpp"

#include <algorithm>
#include <cassert>

#include "engine/GameObject.hpp"

namespace quillon::engine {

// Derives world position, rotation and scale by recursing up the parent chain at each call, and
// converts world values to local ones when they are set. Nothing is cached, so a change to an
// ancestor shows in the next read. Parent and child point at each other, so setParent() and the
// destructor update both sides; children of a destroyed transform become roots and keep their
// local values.
Transform::~Transform() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  for (Transform* c : children_) c->parent_ = nullptr;
}

Mat4 Transform::localToWorld() const {
  Mat4 local = Mat4::trs(localPosition_, Quat::euler(localEuler_), localScale_);
  return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->localToWorld().transformPoint(localPosition_);
}

void Transform::setPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->worldToLocal().transformPoint(world) : world;
}

Quat Transform::rotation() const {
  Quat local = Quat::euler(localEuler_);
  return parent_ ? parent_->rotation() * local : local;
}

Vec3 Transform::eulerAngles() const {
  // Without a parent the stored angles are returned as written, so (50, 0, 0) reads back exactly.
  return parent_ ? rotation().toEuler() : localEuler_;
}

// Solves parent * local = world for the local rotation: under a parent turned 90 degrees about y,
// a world angle of 120 is stored as 30.
void Transform::setEulerAngles(Vec3 world) {
  localEuler_ = parent_ ? (parent_->rotation().inverse() * Quat::euler(world)).toEuler() : world;
}

Vec3 Transform::lossyScale() const {
  return parent_ ? Vec3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  assert(parent != this && "an object cannot be its own parent");
  // Read before the link changes, because both values go through parent_. Scale is not carried
  // over, even with keepWorld.
  Vec3 worldPos = position();
  Vec3 worldEuler = eulerAngles();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    setPosition(worldPos);
    setEulerAngles(worldEuler);
  }
}

Transform* Transform::find(const std::string& childName) const {
  for (Transform* c : children_)
    if (c->gameObject().name == childName) return c;
  return nullptr;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

}  // namespace quillon::engine

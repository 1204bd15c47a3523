/** @file Scene objects. */
#include "engine/GameObject.hpp"

#include "engine/World.hpp"

namespace quillon::engine {

// Ties a scene object to its world and derives its active state from the whole parent chain.
GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

// Moving the pointer leaves the component in place, so `ref` stays valid for registration, which
// comes after attaching.
void GameObject::addComponent(std::unique_ptr<Component> c) {
  c->attach(*this);
  Component& ref = *c;
  components_.push_back(std::move(c));
  world_->registerComponent(ref);
}

void GameObject::killLife() {
  life_.reset();
  for (auto& c : components_) c->killLife();
}

}  // namespace quillon::engine
